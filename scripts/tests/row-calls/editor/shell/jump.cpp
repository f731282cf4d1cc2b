// GetLineOffset(line) in a comment is no use, nor "LineFromOffset(x)".
int Jump(Edit& e, int line) { return e.GetLineOffset(line); }
