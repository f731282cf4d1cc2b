/*
 * Implements the shared text helpers: ASCII-only case folding built on text_lower_char, prefix
 * matching that equality reuses, hex digits with zero padding, the base name after the last
 * separator, and a calendar time string that reads SOURCE_DATE_EPOCH as UTC seconds when it parses
 * and the local clock otherwise.
 */
#include "common/text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

std::string text_lower(const std::string& s)
{
    std::string r = s;
    for (char& c : r)
        c = text_lower_char(c);
    return r;
}

bool text_equal_nocase(const char* a, const char* b)
{
    const char* rest = text_prefix_nocase(a, b);
    return rest && *rest == '\0';
}

const char* text_prefix_nocase(const char* text, const char* prefix)
{
    // The loop stops at the prefix's null. If text ends first, its null differs from the prefix
    // character there, so null is returned without reading past either string. An empty prefix
    // returns text itself.
    for (; *prefix; ++text, ++prefix)
        if (text_lower_char(*text) != text_lower_char(*prefix))
            return nullptr;
    return text;
}

char* text_put_hex(char* out, uint32_t value, int min_digits)
{
    static const char digits[] = "0123456789abcdef";
    // The do-while gives zero one digit, and padding stops at eight, the most a 32-bit value
    // needs. Example: 0xabc with min_digits 4 collects "cba", pads to "cba0", then writes "0abc".
    char reversed[8];
    int n = 0;
    do {
        reversed[n++] = digits[value & 15];
        value >>= 4;
    } while (value != 0);
    while (n < min_digits && n < 8)
        reversed[n++] = '0';
    while (n > 0)
        *out++ = reversed[--n];
    return out;
}

const char* text_base_name(const char* path)
{
    const char* base = path;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/')
            base = p + 1;
    return base;
}

// The civil date of a count of seconds since 1970 (UTC), independent of the
// C library's time zone handling. Only plain decimal digits up to the end of
// the year 9999 give a date (the calendar form has four digits for the
// year); anything else is no date and is ignored.
static bool epoch_time(const char* epoch, struct tm* out)
{
    const long long last_second = 253402300799LL;  // 9999-12-31 23:59:59
    long long v = 0;
    // Checking after each digit keeps v below ten times the limit, so it cannot overflow. An empty
    // string would pass as 0; the caller refuses it first.
    for (const char* p = epoch; *p; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        v = v * 10 + (*p - '0');
        if (v > last_second)
            return false;
    }
    long long days_since = v / 86400, secs = v % 86400;
    out->tm_hour = static_cast<int>(secs / 3600);
    out->tm_min = static_cast<int>(secs / 60 % 60);
    out->tm_sec = static_cast<int>(secs % 60);
    // Day 0, 1970-01-01, was a Thursday, tm_wday 4.
    out->tm_wday = static_cast<int>((days_since + 4) % 7);
    // Days are counted from 0000-03-01 so each leap day ends its year; a 400-year era holds 146097
    // days. For v = 0: z 719468, era 4, doe 135080, yoe 369, doy 306, mp 10, so d 1, m 1, and y
    // 1969 becomes 1970 for January.
    long long z = days_since + 719468;
    long long era = z / 146097;
    long long doe = z - era * 146097;
    long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long y = yoe + era * 400;
    long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long long mp = (5 * doy + 2) / 153;
    long long d = doy - (153 * mp + 2) / 5 + 1;
    long long m = mp < 10 ? mp + 3 : mp - 9;
    if (m <= 2)
        y++;
    out->tm_year = static_cast<int>(y - 1900);
    out->tm_mon = static_cast<int>(m - 1);
    out->tm_mday = static_cast<int>(d);
    return true;
}

std::string text_run_time(void)
{
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    struct tm tmv;
    std::memset(&tmv, 0, sizeof tmv);
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    if (!(epoch && *epoch && epoch_time(epoch, &tmv))) {
        std::memset(&tmv, 0, sizeof tmv);
        time_t now = std::time(nullptr);
        // If localtime gives null, the zeroed fields are printed.
        struct tm* lt = std::localtime(&now);
        if (lt)
            tmv = *lt;
    }
    char buf[64];
    // Indexes are reduced into range, so a zeroed tm cannot read outside the tables. %3d
    // right-aligns the day ("Dec  7"); a four-digit year gives 24 characters plus the newline.
    std::snprintf(buf, sizeof buf, "%.3s %.3s%3d %.2d:%.2d:%.2d %d\n",
                  days[(tmv.tm_wday % 7 + 7) % 7], months[(tmv.tm_mon % 12 + 12) % 12],
                  tmv.tm_mday, tmv.tm_hour, tmv.tm_min, tmv.tm_sec, 1900 + tmv.tm_year);
    return buf;
}
