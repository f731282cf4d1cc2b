// Printing a view's text: page by page in twips, with the banner (title,
// date, page text) at the top or the bottom, optional line numbers, and
// the text in its syntax colours or in black.
#include "editor/shell/ovantaview.h"

#include "editor/editctl/color_table.h"
#include "editor/shell/document_services.h"
#include "editor/shell/frame_links.h"
#include "editor/shell/frame_window.h"
#include "editor/shell/ovantadoc.h"
#include "editor/shell/print_layout.h"
#include "editor/shell/print_options_dlg.h"
#include "editor/shell/print_options_res.h"
#include "editor/shell/print_preview.h"
#include "editor/shell/print_state.h"
#include "editor/shell/resource.h"
#include "editor/shell/settings_profile.h"

#include "common/text.h"
#include "winui/commdlg.h"
#include "winui/msgbox.h"
#include "winui/print.h"

#include <cstdio>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

namespace {

// One centimetre in twips, the unit of MM_TWIPS; margins, the banner's spacing and the gap below
// the rule are counted in it.
const int kCm = 567;              // twips
const int kLineBytes = 32766;     // longest line fetched for a page
const char kFormFeedChar = 12;

// The print font: the printer LOGFONT ([PrintFont]; without a face name,
// as before the settings were loaded, the editor's font, and without a
// height 13 pixels) at 15 twips a pixel, width 0, weight 400, no underline
// or strike-out.
LOGFONTA PrintLogFont(const PrintState& printing, IFrameWindow& frame)
{
    // Starts from the printer font; with no face name, Courier New at -13 is the default unless
    // the editor has a font, whose LOGFONT then replaces every field.
    LOGFONTA lf = printing.font;
    if (lf.lfFaceName[0] == 0) {
        lf = LOGFONTA{};
        lf.lfHeight = -13;
        lstrcpynA(lf.lfFaceName, "Courier New", LF_FACESIZE);
        if (HFONT font = frame.EditFont())
            GetObjectA(font, sizeof lf, &lf);
    }
    if (lf.lfHeight == 0)
        lf.lfHeight = -13;
    // Scales pixels to twips: a height of -13 becomes -195, and a negative height keeps asking for
    // the character height rather than the cell height.
    lf.lfHeight *= 15;
    lf.lfWidth = 0;
    lf.lfEscapement = lf.lfOrientation = 0;
    lf.lfWeight = 400;
    lf.lfUnderline = lf.lfStrikeOut = 0;
    return lf;
}

// The range held by the application: -1, -1 for the whole text.
void HeldPrintRange(const PrintState& printing, int& from, int& to)
{
    // Either end below zero makes both -1, so a half-open range never reaches the printout.
    from = printing.fromLine;
    to = printing.toLine;
    if (from < 0 || to < 0)
        from = to = -1;
}

std::string TodayText()
{
    // If localtime fails, the text stays empty and the banner shows "()".
    std::time_t now = std::time(nullptr);
    char text[32] = "";
    if (const std::tm* local = std::localtime(&now))
        std::strftime(text, sizeof text, "%m/%d/%y", local);
    return std::string("(") + text + ")";
}

// Paints one page per OnPrint call; options, range and title are fixed at construction, so a
// change to them needs a new printout.
class COvantaPrintout : public winui::CPagePainter {
public:
    COvantaPrintout(COvantaView& view, COvantaEditCtrl& edit, const PrintOptions& options, int from,
                    int to, std::string title)
        : view_(view), edit_(edit), o_(options), from_(from), to_(to), title_(std::move(title))
    {
        // Read once here, so every page of one job shows tabs the same way.
        showTabs_ = view_.Services().options.showTabs != 0;
        // Pages are made of display rows: every row as the wrap makes it.
        edit_.Core().SettleAllLayout();
    }

    // In MM_TWIPS, y grows upwards: the page's top is y 0 and lines go down by subtracting, which
    // is why y starts at -kCm and decreases.
    void OnPrepareDC(HDC dc, winui::CPrintInfo*) override { SetMapMode(dc, MM_TWIPS); }

    void OnPrint(HDC dc, winui::CPrintInfo* info) override
    {
        winui::CFont font;
        LOGFONTA lf = PrintLogFont(view_.Services().printing, view_.Services().frame.window);
        font.CreateFontIndirect(&lf);
        HGDIOBJ oldFont = SelectObject(dc, font.m_hObject);
        TEXTMETRICA tm{};
        GetTextMetricsA(dc, &tm);
        // Line step without external leading; with compressLines, squeeze also takes off the
        // descent less a tenth of the height.
        int h = tm.tmHeight - tm.tmExternalLeading;
        int squeeze = o_.compressLines ? tm.tmHeight - tm.tmAscent - tm.tmHeight / 10 : 0;
        if (h <= 0)
            h = 200;
        const RECT& r = info->m_rectDraw;
        // In twips, m_rectDraw's top may lie above its bottom, so the height is taken either way
        // round.
        int height = r.top > r.bottom ? r.top - r.bottom : r.bottom - r.top;
        int page = static_cast<int>(info->m_nCurPage);

        int x = kCm, y = -kCm;
        int usable = height - 2 * kCm;
        if (o_.HasBanner()) {
            // A banner costs one more centimetre, whether it sits at the top or at the bottom.
            usable = height - 3 * kCm;
            if (o_.bannerTop) {
                DrawBanner(dc, r, tm, x, y, page);
                y -= h + h / 2;
                Rule(dc, r, y);
                y -= kCm;
                x = kCm;
            }
        }
        // Rows that fit, less one. For example, 14706 usable twips at a step of 195 give 75 - 1 =
        // 74 rows; a page is never given fewer than one.
        int linesPerPage = usable / (h - squeeze > 0 ? h - squeeze : h) - 1;
        if (linesPerPage < 1)
            linesPerPage = 1;

        int lines = edit_.GetLineCount();
        std::vector<char> text(kLineBytes + 2);
        std::vector<uint8_t> attrs(kLineBytes + 2);
        // Handed to the page layout so it can tell which lines hold a form feed; it reads only the
        // text, without attributes.
        auto hasFormFeed = [&](int line) {
            int n = edit_.Core().GetLine(line, text.data(), kLineBytes, nullptr);
            return n > 0 && std::string(text.data(), static_cast<size_t>(n)).find(kFormFeedChar) !=
                                std::string::npos;
        };
        // The layout gives the lines of this page number (first to last) and whether it is the
        // final page, within the held range when from_ and to_ are set.
        PrintPage layout = LayOutPrintPage(lines, linesPerPage, from_, to_, page, hasFormFeed);

        bool colours = edit_.ColouringOn() && !o_.printBW;
        // Colours only this page's lines, from the first line's start to the end of the last, so
        // the attributes read below are current.
        if (colours && !layout.Empty()) {
            int start = edit_.GetLineOffset(layout.first);
            int endStart = edit_.GetLineOffset(layout.last);
            if (start >= 0 && endStart >= 0)
                edit_.ColorizeRange(start, edit_.GetLineEnd(endStart));
        }
        // The highest number printed sets the numbers' width: the range's end when a range is held
        // (from_ is -1 for the whole text), else the line count.
        int lastNumber = from_ > 0 ? to_ : lines;
        int textX = o_.lineNo ? 1417 : kCm;
        SetBkColor(dc, RGB(255, 255, 255));
        SetBkMode(dc, OPAQUE);
        for (int line = layout.first; line <= layout.last; ++line) {
            int n = edit_.Core().GetLine(line, text.data(), kLineBytes, attrs.data());
            // A failed fetch ends the page early; later lines are not printed.
            if (n < 0)
                break;
            std::string raw(text.data(), static_cast<size_t>(n));
            if (o_.lineNo) {
                SetTextColor(dc, RGB(0, 0, 0));
                std::string number = PrintLineNumber(line + 1, lastNumber);
                TextOutA(dc, kCm, y, number.c_str(), static_cast<int>(number.size()));
            }
            // Attributes are indexed by the fetched line, so they are read this many places (up to
            // and including the first form feed) further on than the shown text's characters.
            size_t skip = 0;
            if (raw.find(kFormFeedChar) != std::string::npos)
                skip = raw.find(kFormFeedChar) + 1;
            std::string shown = PrintedLineText(raw, true, showTabs_);
            PrintRuns(dc, textX, y, shown, attrs, skip, colours ? &view_.Services().colors : nullptr);
            y -= h - squeeze;
        }

        if (o_.HasBanner() && !o_.bannerTop) {
            x = kCm;
            y -= kCm;
            Rule(dc, r, y);
            y -= h / 2;
            DrawBanner(dc, r, tm, x, y, page);
        }
        // The final page stops the job and makes this page the last one, which the open page range
        // of Print and the preview rely on.
        if (layout.final) {
            info->m_bContinuePrinting = false;
            info->SetMaxPage(info->m_nCurPage);
        }
        SelectObject(dc, oldFont);
    }

private:
    void DrawBanner(HDC dc, const RECT& r, const TEXTMETRICA& tm, int x, int y, int page)
    {
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, RGB(255, 255, 255));
        if (o_.fileTitle) {
            TextOutA(dc, x, y, title_.c_str(), static_cast<int>(title_.size()));
            // The date follows the title after two average character widths of space.
            x += static_cast<int>(title_.size() + 2) * tm.tmAveCharWidth;
        }
        if (o_.actDate) {
            std::string date = TodayText();
            TextOutA(dc, x, y, date.c_str(), static_cast<int>(date.size()));
        }
        if (o_.pageNo) {
            std::string pageText = PrintPageText(page, from_, to_);
            // Right-aligned by estimate: the page text's length plus two, in average character
            // widths, back from the right edge.
            int right = r.right - static_cast<int>(pageText.size() + 2) * tm.tmAveCharWidth;
            TextOutA(dc, right, y, pageText.c_str(), static_cast<int>(pageText.size()));
        }
    }

    static void Rule(HDC dc, const RECT& r, int y)
    {
        MoveToEx(dc, r.left, y, nullptr);
        LineTo(dc, r.right, y);
    }

    // The line in runs of one text colour of the table (the attribute's
    // low nibble), or in black without one.
    static void PrintRuns(HDC dc, int x, int y, const std::string& text,
                          const std::vector<uint8_t>& attrs, size_t skip, const ColorTable* colours)
    {
        if (text.empty())
            return;
        if (!colours) {
            SetTextColor(dc, RGB(0, 0, 0));
            TextOutA(dc, x, y, text.c_str(), static_cast<int>(text.size()));
            return;
        }
        size_t start = 0;
        while (start < text.size()) {
            // Attributes beyond the table count as colour 0, and only the low four bits choose the
            // colour.
            int colour = (skip + start < attrs.size() ? attrs[skip + start] : 0) & 0x0F;
            size_t end = start + 1;
            while (end < text.size() &&
                   ((skip + end < attrs.size() ? attrs[skip + end] : 0) & 0x0F) == colour)
                ++end;
            SetTextColor(dc, (*colours)[colour]);
            SIZE before{0, 0};
            // Each run is placed by measuring the text before it in the selected font, so
            // proportional faces line up too.
            GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(start), &before);
            TextOutA(dc, x + before.cx, y, text.c_str() + start, static_cast<int>(end - start));
            start = end;
        }
    }

    COvantaView& view_;
    COvantaEditCtrl& edit_;
    PrintOptions o_;
    int from_, to_;
    std::string title_;
    bool showTabs_ = false;
};

} // namespace

bool COvantaView::PrintRange(int& from, int& to)
{
    int start = 0, end = 0;
    m_wndEdit.GetSel(start, end);
    // Selection ends in either order; a selection within one line does not count as a range.
    int a = m_wndEdit.LineFromOffset(start < end ? start : end);
    int b = m_wndEdit.LineFromOffset(start < end ? end : start);
    if (a != b) {
        // Lines are made 1-based here, as the held range and the dialog use them.
        from = a + 1;
        to = b + 1;
        return true;
    }
    HeldPrintRange(services_.printing, from, to);
    // The held range of -1 for the whole text makes this false.
    return from > 0;
}

bool COvantaView::PreparePrinting()
{
    PrintState& printing = services_.printing;
    PrintOptions print = PrintOptionsOf(services_.options);
    CPrintOptionsDlg dlg(print, printing.fromLine, printing.toLine, printing.font, Owner());
    // Takes the options before the range is filled in, so the dialog opens with the selection's
    // lines when it spans more than one.
    dlg.m_bPrintMode = 1;
    dlg.TakeOptions(print);
    PrintRange(dlg.m_nFirstLine, dlg.m_nLastLine);
    // "Print preview": the command goes to the active view once the dialog
    // is gone.
    HWND self = m_hWnd;
    IFrameWindow& frame = services_.frame.window;
    // Keeps the window handle, not the view, and posts to whichever view is active once the dialog
    // has gone, falling back to this one.
    dlg.m_onPrintPreview = [self, &frame]() {
        HWND target = self;
        if (COvantaView* view = frame.ActiveOvantaView())
            target = view->m_hWnd;
        ::PostMessageA(target, WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    };
    INT_PTR result = dlg.DoModal();
    // OK stores the options without printing; only the dialog's Print button goes on to print.
    if (result != IDOK && result != IDPRINT_OPTIONS_PRINT)
        return false;
    // The dialog stored the values (kept with the option set, saved with
    // it); a range with one end open is the whole text.
    StorePrintOptions(services_.options, print);
    // After the dialog, one open end clears both, as HeldPrintRange expects.
    if (printing.fromLine == -1 || printing.toLine == -1)
        printing.fromLine = printing.toLine = -1;
    return result == IDPRINT_OPTIONS_PRINT;
}

void COvantaView::OnFilePrint()
{
    if (PreparePrinting())
        Print(true);
}

void COvantaView::OnFilePrintDirect()
{
    if (PreparePrinting())
        Print(false);
}

std::string COvantaView::PrintTitle()
{
    COvantaDoc* doc = GetOvantaDoc();
    std::string title = doc ? doc->GetTitle() : std::string();
    // A trailing " *" on the document title is dropped from the banner and the job name.
    if (title.size() >= 2 && title.compare(title.size() - 2, 2, " *") == 0)
        title.resize(title.size() - 2);
    return title;
}

// The printer is listed, but the system cannot make its device context
// (its driver is missing or cannot be loaded): nothing would be printed or
// shown, so the user is told.
void COvantaView::TellPrinterNotReady()
{
    winui::ShowMessageBox(m_hWnd, "The printer could not be prepared for printing.", "Ovanta",
                          MB_OK | MB_ICONEXCLAMATION);
}

void COvantaView::OnFilePrintPreview()
{
    if (!GetOvantaDoc())
        return;
    winui::CPrintDialog printer(false);
    // Without a default printer there is no device to lay pages out against, so the preview does
    // not open.
    if (!printer.GetDefaults()) {
        winui::ShowMessageBox(m_hWnd, "No printer is installed.", "Ovanta", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    HDC dc = printer.CreatePrinterDC();
    if (!dc) {
        TellPrinterNotReady();
        return;
    }
    int from = -1, to = -1;
    HeldPrintRange(services_.printing, from, to);
    COvantaPrintout printout(*this, m_wndEdit, PrintOptionsOf(services_.options), from, to, PrintTitle());
    winui::CPrintInfo info;
    info.m_bPreview = true;
    bool print = false;
    // The flag is set only while the preview window exists; the inner scope destroys the window
    // before the flag is cleared and the DC deleted.
    services_.printing.inPreview = true;
    {
        CPrintPreviewWindow preview(printout, dc, info);
        HWND owner = Owner();
        std::string caption = "Print Preview - " + PrintTitle();
        if (preview.Create(owner, caption.c_str())) {
            preview.ShowPages(services_.printing.previewPages);
            print = preview.RunModal();
        }
    }
    services_.printing.inPreview = false;
    DeleteDC(dc);
    // The preview coloured lines through the printout, so the view repaints.
    m_wndEdit.InvalidateText(1);
    // The preview's "Print" prints as the print command does.
    if (print)
        OnFilePrint();
}

void COvantaView::Print(bool askPrinter)
{
    COvantaDoc* doc = GetOvantaDoc();
    if (!doc)
        return;
    int from = -1, to = -1;
    HeldPrintRange(services_.printing, from, to);

    winui::CPrintDialog printer(false, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS |
                                           PD_HIDEPRINTTOFILE | PD_NOSELECTION,
                                m_hWnd);
    // With askPrinter, the user picks the printer; without it, the default is used, and a failure
    // ends silently.
    if (askPrinter ? printer.DoModal() != IDOK : !printer.GetDefaults())
        return;
    HDC dc = printer.CreatePrinterDC();
    if (!dc) {
        TellPrinterNotReady();
        return;
    }
    // A printer on the port "FILE:" writes into a file the user names; the
    // program asks itself, so that no file is named after the port.
    std::string output;
    // The port name is compared without case, so "file:" counts too.
    if (text_equal_nocase(printer.GetPortName().c_str(), "FILE:")) {
        winui::CFileDialog save(false, "prn", nullptr,
                                OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST,
                                "Printer files (*.prn)|*.prn|All Files (*.*)|*.*|", m_hWnd);
        if (save.DoModal() != IDOK) {
            DeleteDC(dc);
            return;
        }
        output = save.GetPathName();
    }
    std::string title = PrintTitle();
    COvantaPrintout printout(*this, m_wndEdit, PrintOptionsOf(services_.options), from, to, title);
    winui::CPrintInfo info;
    info.m_nFromPage = 1;
    // An open upper page bound: the printout itself ends the job on its final page.
    info.m_nToPage = 0xFFFF;
    int printed = winui::PrintDocument(dc, title.c_str(), printout, info,
                                       output.empty() ? nullptr : output.c_str());
    DeleteDC(dc);
    // A negative result is the only failure reported; a partly printed job is not told.
    if (printed < 0)
        winui::ShowMessageBox(m_hWnd, "The document could not be printed.", "Ovanta",
                              MB_OK | MB_ICONEXCLAMATION);
    // Printing coloured the printed lines; the screen shows them as before.
    m_wndEdit.InvalidateText(1);
}
