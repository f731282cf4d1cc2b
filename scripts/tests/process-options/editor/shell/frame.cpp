// "int g_inComment = 0;" in a comment is not read.
#include "clean.h"

int g_count = 0;
const char* g_lastName = "x";
const char* const kFixed = "y";

namespace {
int hidden[4] = {1, 2, 3, 4};
} // namespace

int TabWidth()
{
    static int calls = 0;
    static const int kLimit = 3;
    const char* text = "static int notOne = 0;";
    return ++calls + kLimit + (text ? 0 : 1);
}

class CCounter {
    static int instances;
};
int CCounter::instances = 0;
