#include "common/run_files.h"

#include "common/os.h"
#include "common/text.h"

void run_files_input(run_files* files, const std::string& name, const std::string& path, const char* role)
{
    files->inputs.push_back(run_file{name, path, role});
}

void run_files_output(run_files* files, const std::string& name, const std::string& path, const char* role)
{
    files->outputs.push_back(run_file{name, path, role});
}

// A name as the tools compare it: case folded, one separator.
static std::string compared_name(const std::string& name)
{
    std::string out = name;
    for (char& c : out)
        c = c == '/' ? '\\' : text_lower_char(c);
    return out;
}

// The folder of a path and its last part; a root folder keeps its
// separator ("/x" is in "/", "C:\x" in "C:\"), a bare name is in ".".
static std::string folder_of(const std::string& path, std::string* last)
{
    size_t cut = path.find_last_of("\\/");
    if (cut == std::string::npos) {
        *last = path;
        return ".";
    }
    *last = path.substr(cut + 1);
    std::string folder = path.substr(0, cut);
    if (folder.empty() || folder.back() == ':')
        folder = path.substr(0, cut + 1);
    return folder;
}

static bool same_identity(const os_file_facts& a, const os_file_facts& b)
{
    return a.has_identity && b.has_identity && a.volume == b.volume && a.index == b.index;
}

// A file's facts and its folder's, looked up once per file of a run.
struct looked_up {
    os_file_facts file;
    os_file_facts folder;
    std::string folder_name;  // compared_name of its folder
    std::string last;         // compared_name of its last part
};

static looked_up look_up(const std::string& path)
{
    looked_up l;
    l.file = os_path_facts(path);
    std::string last;
    std::string folder = folder_of(path, &last);
    l.folder = os_path_facts(folder);
    l.folder_name = compared_name(folder);
    l.last = compared_name(last);
    return l;
}

static bool same_looked_up(const looked_up& a, const looked_up& b)
{
    if (same_identity(a.file, b.file))
        return true;
    if (a.last != b.last || a.last.empty())
        return false;
    // Folders that exist are compared as folders on disk ("sub/../x" and
    // "x"); a folder that is not there is compared by name.
    if (a.folder.has_identity && b.folder.has_identity)
        return same_identity(a.folder, b.folder);
    return a.folder_name == b.folder_name;
}

bool same_run_file(const std::string& a, const std::string& b)
{
    return same_looked_up(look_up(a), look_up(b));
}

run_clash run_files_clash(const run_files& files)
{
    std::vector<looked_up> inputs, outputs;
    for (const run_file& f : files.inputs)
        inputs.push_back(look_up(f.path));
    for (const run_file& f : files.outputs)
        outputs.push_back(look_up(f.path));
    run_clash clash;
    for (size_t o = 0; o < files.outputs.size(); ++o) {
        for (size_t i = 0; i < files.inputs.size(); ++i) {
            if (same_looked_up(outputs[o], inputs[i])) {
                clash.output = &files.outputs[o];
                clash.other = &files.inputs[i];
                clash.other_is_input = true;
                return clash;
            }
        }
        for (size_t e = 0; e < o; ++e) {
            if (same_looked_up(outputs[o], outputs[e])) {
                clash.output = &files.outputs[o];
                clash.other = &files.outputs[e];
                return clash;
            }
        }
    }
    return clash;
}

std::string run_clash_text(const run_clash& clash)
{
    if (!clash.output || !clash.other)
        return std::string();
    return clash.output->role + " '" + clash.output->name + "' would overwrite " + clash.other->role + " '" +
           clash.other->name + "'";
}

bool run_file_writable(const std::string& path)
{
    // A device (such as /dev/null) takes what is written to it. A name the
    // system refuses is told before the work, not found when the written
    // file is to be put in place.
    const os_file_facts facts = os_path_facts(path);
    return !facts.name_refused && facts.kind != OS_FILE_FOLDER &&
           !(facts.kind == OS_FILE_REGULAR && facts.read_only);
}

const run_file* run_files_unwritable(const run_files& files)
{
    for (const run_file& f : files.outputs)
        if (!run_file_writable(f.path))
            return &f;
    return nullptr;
}

const run_file* run_files_input_written_by(const run_files& files, FILE* stream)
{
    const os_file_facts out = os_stream_facts(stream);
    if (out.kind != OS_FILE_REGULAR)
        return nullptr;
    for (const run_file& f : files.inputs)
        if (same_identity(out, os_path_facts(f.path)))
            return &f;
    return nullptr;
}
