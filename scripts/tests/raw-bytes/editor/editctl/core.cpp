// Returns 1 when the buffer byte at i equals kSoftBreak, otherwise 0.
int Core::Soft(int i) { return GetTextBuffer()[i] == kSoftBreak; }
