// diagnostics: what every command-line program's reporter needs besides its
// own message forms: the printf-format check of its functions, one way to
// end a run that tests can intercept, and "error.out" as the message stream.
#pragma once

#include <cstdio>

#ifdef __GNUC__
#define DIAG_PRINTF(format_index, first_arg) __attribute__((format(printf, format_index, first_arg)))
#else
#define DIAG_PRINTF(format_index, first_arg)
#endif

// Ends the run with an exit code after flushing standard output, standard
// error and the message stream. A hook set by a test runs first; it is
// expected to leave by an exception. Without a hook the process exits.
// "error.out" still held is written then: a run that knows it to be one of
// its inputs drops the hold before it ends.
typedef void (*diag_exit_hook)(int code);
void diag_set_exit_hook(diag_exit_hook hook);
[[noreturn]] void diag_exit(int code);

// The file "error.out" in the current folder, appended to or created anew.
// It becomes the message stream; null when it cannot be opened (the stream
// stays as it was).
FILE* diag_open_error_out(bool append);
// Closes "error.out" (when open); messages go to the default stream again.
void diag_close_error_out(void);
// True while "error.out" is open.
bool diag_error_out_open(void);

// "error.out" asked for before the run knows whether it may be written: it
// could be one of the run's inputs. Until released, what is written through
// diag_write is kept in memory and the file is not touched. False when a
// file "error.out" is there that may not be written (the hold is not made).
// Asked for again while held, the kept text stays (appending) or is
// dropped (a new file).
bool diag_hold_error_out(bool append);
bool diag_error_out_held(void);
// The run may write "error.out": it is opened as held and the kept text is
// written to it. False when it cannot be opened (the kept text then goes to
// the default stream).
bool diag_release_error_out(void);
// "error.out" is not to be written in this run: the kept text goes to the
// default stream, and so does everything after.
void diag_drop_error_out(void);

// Writes text to the message stream, or keeps it while "error.out" is held.
void diag_write(const char* text);
void diag_printf(const char* format, ...) DIAG_PRINTF(1, 2);
// A write to "error.out" that failed since it was held, closing included.
bool diag_error_out_failed(void);
// What a program says on its default stream when "error.out" could not be
// written whole, and the exit code that then replaces 0 (diag_exit uses it).
void diag_set_error_out_failure(const char* message, int code);
// Closes "error.out" at the end of a run; false (after the failure message)
// when some of what was written to it did not reach the file.
bool diag_finish_error_out(void);

// Flushes standard output; false when some of what was written to it did
// not arrive (a full disk behind a redirection, a closed pipe): a report
// printed there is then lost, and the run must not end as a success.
bool diag_flush_stdout(void);

// Where messages go: "error.out" while it is open, else the program's
// default stream (standard error unless set otherwise).
FILE* diag_stream(void);
void diag_set_default_stream(FILE* stream);
