// Drenna as a user runs it: the real program under Wine, the simulated
// board on the other end of its COM port, answers from a script file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drenna_run.h"
#include "system_file_dialog.h"
#include "target/drenna/resource.h"

namespace {

std::vector<uint8_t> sample_image(size_t size)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; i++)
        bytes[i] = static_cast<uint8_t>((i * 7 + 3) & 0x7F);
    return bytes;
}

TEST(DrennaProgram, CommandLineImageLandsInTheBoardsRamAndRuns)
{
    DrennaRun run("download");
    std::vector<uint8_t> image = sample_image(3000);
    write_image(run.Path("demo.bin"), image, 0x8000);
    run.Script("dialog wait\n");
    ASSERT_TRUE(run.Start(port_argument() + " -b19200 demo.bin"));
    ASSERT_TRUE(run.WaitForWindow());
    ASSERT_TRUE(run.WaitForTerminal("<Download...>"));
    EXPECT_TRUE(WaitUntil([&] { return BoardRam(0x8000, 3000) == image; }));
    EXPECT_TRUE(run.WaitForLog("dialog 2 \"Download...\""));

    run.Command(CM_RUNINRAM);
    EXPECT_TRUE(run.WaitForTerminal("Hello from the board"));
    // Keys typed go to the running program, which echoes them.
    PostMessageA(run.Terminal(), WM_CHAR, 'k', 0);
    EXPECT_TRUE(run.WaitForTerminal("\r\nk ")) << run.TerminalText();
    PostMessageA(run.Terminal(), WM_CHAR, 'y', 0);
    EXPECT_TRUE(run.WaitForTerminal("\r\nky ")) << run.TerminalText();

    EXPECT_EQ(run.Close(), 0);
    std::string ini = read_file(run.Path("drenna.INI"));
    EXPECT_NE(ini.find("Com=" + std::to_string(tool_port())), std::string::npos) << ini;
    EXPECT_NE(ini.find("Baudrate=19200"), std::string::npos) << ini;
}

// File > Open through the system's own dialog: a long name, a shorter one,
// a longer one; each time the image of exactly the name typed lands in the
// board's RAM whole, and no file changes.
TEST(DrennaProgram, TheSystemOpenDialogDownloadsTheImageOfTheNameChosen)
{
    DrennaRun run("system_open");
    const struct {
        const char* name;
        uint8_t mark;
    } images[] = {{"longname_document.bin", 0x11}, {"q.bin", 0x22}, {"a_much_longer_name_than_before.bin", 0x33}};
    for (const auto& i : images) {
        std::vector<uint8_t> bytes = sample_image(500);
        bytes[0] = bytes[499] = i.mark;
        write_image(run.Path(i.name), bytes, 0x8000);
    }
    const std::map<std::string, std::string> files = FolderContents(run.Folder());
    run.Script("open system\ndialog wait\nopen system\ndialog wait\nopen system\ndialog wait\n");
    ASSERT_TRUE(run.Start(port_argument()));
    ASSERT_TRUE(run.WaitForWindow());
    DWORD pid = 0;
    GetWindowThreadProcessId(run.Frame(), &pid);
    for (const auto& i : images) {
        SCOPED_TRACE(i.name);
        std::vector<uint8_t> bytes = sample_image(500);
        bytes[0] = bytes[499] = i.mark;
        run.Command(CM_FILEOPEN);
        std::string why;
        ASSERT_TRUE(ChooseInFileDialog(pid, "Open", run.Path(i.name), &why)) << why;
        EXPECT_TRUE(WaitUntil([&] { return BoardRam(0x8000, 500) == bytes; })) << run.Log();
        EXPECT_TRUE(run.WaitForStatus("Downloaded 500 Bytes at $8000")) << run.StatusText();
        EXPECT_EQ(run.Log().find("does not exist"), std::string::npos) << run.Log();
    }
    EXPECT_EQ(run.Close(), 0);
    std::map<std::string, std::string> now = FolderContents(run.Folder());
    for (const auto& i : images)
        EXPECT_EQ(now[i.name], files.at(i.name)) << i.name;
}

TEST(DrennaProgram, UnknownArgumentsShowTheParametersAndEnd)
{
    for (const char* args : {"-x", "test.txt"}) {
        DrennaRun run("usage");
        run.Script("box ok\n");
        ASSERT_TRUE(run.Start(args));
        EXPECT_EQ(run.WaitForExit(), 0) << args;
        EXPECT_NE(run.Log().find("box \"Drenna - Parameters\" \"Parameters:"), std::string::npos)
            << run.Log();
    }
}

TEST(DrennaProgram, AnImageInADeepFolderLoads)
{
    DrennaRun run("deep");
    std::string folder = run.Folder();
    while (folder.size() < 230) {
        folder += "\\a_rather_long_folder_name";
        CreateDirectoryA(folder.c_str(), nullptr);
    }
    std::vector<uint8_t> image = sample_image(300);
    write_image(folder + "\\deep.bin", image, 0x6000);
    run.Script("dialog wait\n");
    ASSERT_TRUE(run.Start(port_argument() + " \"" + folder + "\\deep.bin\""));
    ASSERT_TRUE(run.WaitForWindow());
    EXPECT_TRUE(WaitUntil([&] { return BoardRam(0x6000, 300) == image; })) << run.Log();
    EXPECT_EQ(run.Close(), 0);
}

// An image named outside ASCII on the command line: a name the code page
// holds (é, ü) is downloaded; one it cannot hold (日本, or ā, which the
// system hands a narrow program as "a") is told, and a.bin beside it, which
// the look-alike names, is not downloaded in its place.
TEST(DrennaProgram, ImageNamesOutsideAscii)
{
    const std::vector<std::string> names = {"\u00e9", "\u00fc", "\u65e5\u672c", "\u0101"};
    int held = 0;
    uint32_t address = 0x6000;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        DrennaRun run("names" + std::to_string(&name - names.data()));
        std::vector<uint8_t> image = sample_image(200 + 10 * static_cast<size_t>(&name - names.data()));
        write_image(run.Path("image.tmp"), image, address);
        ASSERT_TRUE(write_file_utf8(run.Path(name + ".bin"), read_file(run.Path("image.tmp"))));
        std::vector<uint8_t> decoy(image.size(), 0x5A);
        write_image(run.Path("a.bin"), decoy, address);
        run.Script("box ok\ndialog wait\n");
        run.ArgumentsInUtf8(true);
        ASSERT_TRUE(run.Start(port_argument() + " " + name + ".bin"));
        ASSERT_TRUE(run.WaitForWindow());
        if (narrow_name(name).empty()) {
            EXPECT_TRUE(run.WaitForLog("code page cannot hold")) << run.Log();
            // No download comes: the frame is idle, the board's RAM keeps
            // neither image.
            Sleep(1500);
            EXPECT_EQ(run.Log().find("Download..."), std::string::npos) << run.Log();
            EXPECT_NE(BoardRam(static_cast<int>(address), static_cast<int>(decoy.size())), decoy);
        } else {
            ++held;
            EXPECT_TRUE(WaitUntil([&] { return BoardRam(static_cast<int>(address), static_cast<int>(image.size())) == image; })) << run.Log();
        }
        EXPECT_EQ(run.Close(), 0);
        address += 0x400;
    }
    if (GetACP() == 1252) {
        EXPECT_EQ(held, 2);
    }
}

TEST(DrennaProgram, HandEditedSettingsWithBadValuesTakeTheirDefaults)
{
    DrennaRun run("settings");
    write_file(run.Path("drenna.INI"), "[FONT]\r\nFont=\r\nHeight=0\r\nBold=99999\r\n"
                                            "[COM]\r\nCom=7\r\nBaudrate=12345\r\n");
    ASSERT_TRUE(run.Start(port_argument()));
    ASSERT_TRUE(run.WaitForWindow());
    EXPECT_EQ(run.Close(), 0);
    std::string ini = read_file(run.Path("drenna.INI"));
    for (const char* key : {"Font=Fixedsys", "Height=-12", "Bold=400", "Baudrate=9600"})
        EXPECT_NE(ini.find(key), std::string::npos) << key << "\n" << ini;
    EXPECT_EQ(GetFileAttributesA(run.Path("drenna.INI.tmp").c_str()), INVALID_FILE_ATTRIBUTES);
}

} // namespace
