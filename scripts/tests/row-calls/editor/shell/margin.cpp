int Top(Edit& e) { return e.GetTopLine(); }
// A new row call in a file whose other function is allowed is still caught.
int Other(Edit& e) { return e.GetTopLine(); }
