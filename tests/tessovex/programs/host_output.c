// What the host application offers for printing. Like the real one, it takes the line as a format.

#include <stdarg.h>
#include <stdio.h>

int KVX_getMorvikHandle(void) { return 42; }

int KVX_printf(int handle, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  printf("host %d: ", handle);
  vprintf(format, arguments);
  va_end(arguments);
  putchar('\n');
  return fflush(stdout);
}
