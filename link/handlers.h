// Handlers of the text commands, one file a command family. Each family lists the
// handlers it has built; a listed name without a handler answers as the dispatcher says.
#pragma once

#include <cstddef>

namespace ecr {
class EcrLink;

struct HandlerDef {
    const char* name;
    void (*fn)(EcrLink&);
};

struct HandlerList {
    const HandlerDef* defs;
    size_t count;
};

HandlerList portHandlers();  // cmd_port.cpp: open_port, close_port, port_open, reconnect
HandlerList
receiptHandlers();  // cmd_receipt.cpp: Sale_PLU, pay, discount_surcharge, cancel_receipt, comment,
                    // Get_cashbox_sum, show_subtotal, in_out, open_receipt, Cashier_registration,
                    // Open_cashbox, print_receipt_copy, print_empty_receipt, print_qrcode, mk_pers
HandlerList header_taxesHandlers();  // cmd_header_taxes.cpp: get_header, set_taxes, set_header,
                                     // set_cashiers_number, get_taxes
HandlerList
reportsHandlers();  // cmd_reports.cpp: clear_report, print_settings, get_report, zero_all_reports,
                    // Execute_report, Execute_X_report, Execute_Z_report
HandlerList fmHandlers();  // cmd_fm.cpp: Execute_fiscal_memory_report, Get_FM_status, read_fm_table
HandlerList localHandlers();    // cmd_local.cpp: show_error_flags, wof, empty_cmd, last_event,
                                // execute_file, get_last_error, get_lib_version, set_dir, get_dir
HandlerList journalHandlers();  // cmd_journal.cpp: get_ej, get_KSEF, get_KSEF_status
HandlerList serviceHandlers();  // cmd_service.cpp: get_status, Cancel_Command, get_dev_id,
                                // get_last_receipt_number, restart, reset_ecr_error,
                                // get_serial_num, get_soft_version, get_flash, paper_feed,
                                // indicate, get_sys_monitor, paper_cut, printer_char_table
HandlerList
goodsHandlers();  // cmd_goods.cpp: add_plu, del_plu, get_plus, change_qty, Get_PLU_info, write_PLU,
                  // add_renew_complex, get_complex_info, del_complex
HandlerList
datetimeHandlers();  // cmd_datetime.cpp: Get_date_time, set_time, set_date, Get_date_time_Sep
HandlerList tablesHandlers();  // cmd_tables.cpp: read_table, write_table

// All families, for the dispatcher.
inline HandlerList (*const kHandlerFamilies[])() = {
    portHandlers,  receiptHandlers,  header_taxesHandlers, reportsHandlers,
    fmHandlers,    localHandlers,    journalHandlers,      serviceHandlers,
    goodsHandlers, datetimeHandlers, tablesHandlers,
};

}  // namespace ecr
