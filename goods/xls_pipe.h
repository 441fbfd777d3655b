/* The answer of the .xls helper on its standard output, little-endian: the magic "TXL1", then
   either 'F' and the reader's code (int32: the file cannot be read), or 'N' (no sheet of the
   name), or the sheet's cells: 'R' and the row from 0 (uint32) before the first cell of a row,
   'n' column (uint16) and a number (IEEE double), 't' column (uint16), length (uint32) and the
   UTF-8 text; then 'E' and the count of cells (uint32). Rows and columns ascend. Plain C. */
#ifndef TALVEXIO_XLS_PIPE_H
#define TALVEXIO_XLS_PIPE_H

#define XLS_PIPE_MAGIC "TXL1"
#define XLS_PIPE_FAILED 'F'
#define XLS_PIPE_NO_SHEET 'N'
#define XLS_PIPE_ROW 'R'
#define XLS_PIPE_NUMBER 'n'
#define XLS_PIPE_TEXT 't'
#define XLS_PIPE_END 'E'

#endif
