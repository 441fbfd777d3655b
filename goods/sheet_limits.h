/* The bounds on a spreadsheet read, in one place: far above any real goods file (a goods
   table of 100 000 goods is 1.3 million cells and well under 100 MiB of sheet markup), far
   below what would take the window's memory or time. Plain C, so the .xls helper shares it. */
#ifndef TALVEXIO_SHEET_LIMITS_H
#define TALVEXIO_SHEET_LIMITS_H

/* Cells with a value in the sheet read (every column, kept or not). */
#define TALVEXIO_SHEET_MAX_CELLS 4000000u
/* Texts kept: the workbook's shared strings and the cells' own texts. */
#define TALVEXIO_SHEET_MAX_STRINGS 4000000u
/* Bytes read: the workbook parts unpacked (together), or the .xls helper's answer. */
#define TALVEXIO_SHEET_MAX_BYTES (256u << 20)
/* Lines of the report of refused values (one more counts the rest). */
#define TALVEXIO_SHEET_MAX_REPORT_LINES 10000u
/* Elements open at once and attributes of one tag in the XML stream. */
#define TALVEXIO_XML_MAX_DEPTH 256u
#define TALVEXIO_XML_MAX_ATTRIBUTES 1024u

/* The .xls helper process: address space, CPU seconds, wall-clock seconds, open files. */
#define TALVEXIO_XLS_HELPER_MEMORY (1024ul << 20)
#define TALVEXIO_XLS_HELPER_CPU_SECONDS 20
#define TALVEXIO_XLS_HELPER_WALL_SECONDS 30
#define TALVEXIO_XLS_HELPER_FILES 16

#endif
