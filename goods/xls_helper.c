/* talvexio-xls FILE SHEET: reads the sheet of an .xls file through freexl and writes its cells
   to standard output (xls_pipe.h). It runs apart from the window, under the limits the window
   sets, so a reader fault on a hostile file ends only this process. */
#include <freexl.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "xls_pipe.h"

static void put_u8(int v) {
    putchar(v);
}

static void put_u16(unsigned v) {
    putchar((int)(v & 0xFF));
    putchar((int)((v >> 8) & 0xFF));
}

/* Shifting sends the low byte first whatever the machine's own byte order: 300 goes out as 2C 01
   00 00. */
static void put_u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) putchar((int)((v >> (8 * i)) & 0xFF));
}

/* The bits are copied into an integer so that the same shifts fix the byte order. */
static void put_f64(double d) {
    uint64_t v;
    memcpy(&v, &d, sizeof v);
    for (int i = 0; i < 8; ++i) putchar((int)((v >> (8 * i)) & 0xFF));
}

/* A file freexl cannot read is still a complete answer, so the exit status is 0. The window's side
   drops the output of a helper that ends with any other status, and the code would be lost with
   it. */
static int failed(int code) {
    put_u8(XLS_PIPE_FAILED);
    put_u32((uint32_t)code);
    return fflush(stdout) == 0 ? 0 : 1;
}

static int is_blank(char c) {
    return c == ' ' || c == '\t';
}

static int lower(int c) {
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

/* The sheet's name against the wanted one: blanks at the ends left out, ASCII letters in
   any case. */
static int same_name(const char* name, const char* want) {
    /* Only the sheet's own name loses its end blanks; want is compared as given. */
    size_t n = strlen(name);
    while (n && is_blank(*name)) ++name, --n;
    while (n && is_blank(name[n - 1])) --n;
    if (strlen(want) != n) return 0;
    for (size_t i = 0; i < n; ++i)
        if (lower((unsigned char)name[i]) != lower((unsigned char)want[i])) return 0;
    return 1;
}

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    /* Written before anything can fail, so that failure answers begin with the magic too. */
    fputs(XLS_PIPE_MAGIC, stdout);
    const void* xls = NULL;
    int rc = freexl_open(argv[1], &xls);
    if (rc != FREEXL_OK) return failed(rc);
    unsigned password = 0, count = 0;
    if ((rc = freexl_get_info(xls, FREEXL_BIFF_PASSWORD, &password)) != FREEXL_OK)
        return failed(rc);
    if (password == FREEXL_BIFF_OBFUSCATED) return failed(FREEXL_BIFF_PASSWORD);
    if ((rc = freexl_get_info(xls, FREEXL_BIFF_SHEET_COUNT, &count)) != FREEXL_OK)
        return failed(rc);
    int found = -1;
    /* The index goes to freexl as an unsigned short, hence the stop at 65536. The first sheet that
       matches wins. */
    for (unsigned i = 0; i < count && i < 65536 && found < 0; ++i) {
        const char* name = NULL;
        if ((rc = freexl_get_worksheet_name(xls, (unsigned short)i, &name)) != FREEXL_OK)
            return failed(rc);
        if (name && same_name(name, argv[2])) found = (int)i;
    }
    if (found < 0) {
        put_u8(XLS_PIPE_NO_SHEET);
        return fflush(stdout) == 0 ? 0 : 1;
    }
    if ((rc = freexl_select_active_worksheet(xls, (unsigned short)found)) != FREEXL_OK)
        return failed(rc);
    unsigned rows = 0;
    unsigned short cols = 0;
    if ((rc = freexl_worksheet_dimensions(xls, &rows, &cols)) != FREEXL_OK) return failed(rc);
    uint32_t cells = 0;
    for (unsigned r = 0; r < rows; ++r) {
        int row_open = 0;
        for (unsigned c = 0; c < cols; ++c) {
            FreeXL_CellValue v;
            if ((rc = freexl_get_cell_value(xls, r, (unsigned short)c, &v)) != FREEXL_OK)
                return failed(rc);
            double number = 0;
            const char* text = NULL;
            switch (v.type) {
                case FREEXL_CELL_INT:
                    number = v.value.int_value;
                    break;
                case FREEXL_CELL_DOUBLE:
                    number = v.value.double_value;
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    /* An empty text counts as no cell: it is neither sent nor counted, and does
                       not open a row. */
                    if (!v.value.text_value || !*v.value.text_value) continue;
                    text = v.value.text_value;
                    break;
                default:
                    continue;
            }
            /* The row mark waits for the first value, so empty rows leave no trace. If only the
               fifth row has values, the first mark sent is 'R' with 4. */
            if (!row_open) {
                put_u8(XLS_PIPE_ROW);
                put_u32(r);
                row_open = 1;
            }
            if (text) {
                const size_t n = strlen(text);
                put_u8(XLS_PIPE_TEXT);
                put_u16(c);
                put_u32((uint32_t)n);
                fwrite(text, 1, n, stdout);
            } else {
                put_u8(XLS_PIPE_NUMBER);
                put_u16(c);
                put_f64(number);
            }
            ++cells;
        }
    }
    /* The count lets the decoder tell a complete answer from one that was cut short or garbled. */
    put_u8(XLS_PIPE_END);
    put_u32(cells);
    freexl_close(xls);
    /* Output is buffered, so a failed write may show only at this flush; status 1 then makes the
       window's side discard the answer. */
    return fflush(stdout) == 0 ? 0 : 1;
}
