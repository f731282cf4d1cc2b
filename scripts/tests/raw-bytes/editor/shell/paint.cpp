// View draws Buf(), or draws 0 when State's first text byte is 1.
class View {
public:
    void Paint() { Draw(Buf()); }
    void Other()
    {
        if (State().Text()[0] == 1)
            Draw(0);
    }
};
int Plain(Core& c) { return c.Plain().Length(); }
