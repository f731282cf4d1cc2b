// Nothing here changes: constants, a type and a function's declaration.
struct SettingsValues;
const int kTabs = 8;
constexpr const char* kName = "frame";
extern const char* const kTitle;
extern int g_declaredElsewhere;
int Wrap(const SettingsValues& options);
class CFrame {
public:
    static const int kWidth = 4;
    int Width() const { return width_; }

private:
    int width_ = 0;
};
