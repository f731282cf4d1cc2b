int Top(Edit& e) { return e.GetTopLine(); }
