// Returns what c.FileLineStart gives for file line l.
int Start(Core& c, FileLine l) { return c.FileLineStart(l); }
