// Passes line straight to LineFromOffset and returns that result.
int Core::GetLineOffset(int line) { return LineFromOffset(line); }
