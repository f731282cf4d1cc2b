// macro_options: options inside the value of a makefile macro, as the
// report reader takes them apart ("-r$2000,$8000", "-dCPU_NSEC=620", "-g2").
#pragma once

#include <string>

// An option is a word of the value (a run of non-blank bytes) that begins
// with the prefix, without regard to case; with whole_word the word is the
// prefix alone. A prefix inside a word ("-dFOO-g2" for "-g") is no option:
// the compiler would not take it for one either.

// The first option word's start (npos when there is none); *word_end is set
// behind it.
size_t find_option_word(const std::string& value, const std::string& prefix, bool whole_word,
                        size_t* word_end);

// Cuts the first option word and the blanks before it out of the value and
// trims the value; *argument is the trimmed rest of the word behind the
// prefix, and the result is true. No option: false, value unchanged.
bool extract_option(std::string& value, const std::string& prefix, bool whole_word,
                    std::string* argument);

// Reads a number at text[*pos] in C notation (decimal, "0x" hexadecimal,
// leading 0 octal), or in hexadecimal when hex is set. Leaves *pos behind
// it. False when no digit is there; a value too large for an int reads as
// one above any address.
bool read_number(const std::string& text, size_t* pos, bool hex, long long* value);
