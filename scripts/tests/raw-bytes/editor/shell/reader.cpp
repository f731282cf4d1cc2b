// GetTextBuffer() in a comment is no use, nor '\x02' here.
const char* kName = "GetTextBuffer() and Buf() in a string";
int Count(Core& c) { return c.GetTextBuffer()[0]; }
bool Soft(char b) { return b == '\2'; }
