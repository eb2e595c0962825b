// Stands in for km-dvd-check in tests, with the same arguments:
//   list <disc>     writes a byte for each number in <disc>/standin/sets
//   set <disc> <n>  writes the byte n
// Each start is recorded as a line of <disc>/standin/started ("list" or
// "set <n>"), and the descriptors the program was started with are listed in
// <disc>/standin/fds-list or fds-<n>. A set check hangs when the file
// hang-<n> exists, and, when the file meet holds a count, waits until that
// many set checks have started: that only ends when they run side by side.
// A set check that has answered records "set <n> <pid>" in <disc>/standin/ended
// as its last act, so a test can wait for its end.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::string g_folder;

std::string ReadFile(const std::string& name)
{
    std::string text;
    if (FILE* f = std::fopen((g_folder + name).c_str(), "re")) {
        char buffer[256];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

bool Exists(const std::string& name) { return access((g_folder + name).c_str(), F_OK) == 0; }

void Append(const std::string& name, const std::string& line)
{
    // One write of a short line with O_APPEND: lines of checks that run at
    // once do not mix.
    const int fd = open((g_folder + name).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    const std::string text = line + "\n";
    if (write(fd, text.data(), text.size()) < 0) std::perror("standin");
    close(fd);
}

// Taken before this program opens anything of its own.
std::string OpenDescriptors()
{
    std::string list;
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return "?";
    const int own = dirfd(dir);
    while (const dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.' || std::atoi(e->d_name) == own) continue;
        list += std::string(e->d_name) + "\n";
    }
    closedir(dir);
    return list;
}

int StartedSets()
{
    const std::string started = ReadFile("started");
    int n = 0;
    for (size_t at = started.find("set "); at != std::string::npos; at = started.find("set ", at + 1)) ++n;
    return n;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string fds = OpenDescriptors();
    if (argc < 3) return 2;
    g_folder = std::string(argv[2]) + "/standin/";
    const bool list = argc == 3 && std::strcmp(argv[1], "list") == 0;
    const bool set = argc == 4 && std::strcmp(argv[1], "set") == 0;
    if (!list && !set) return 2;
    const std::string name = list ? "list" : argv[3];
    Append("fds-" + name, fds);
    Append("started", list ? "list" : "set " + name);
    if (list) {
        const std::string sets = ReadFile("sets");
        for (const char* p = sets.c_str(); *p;) {
            char* end = nullptr;
            const long n = std::strtol(p, &end, 10);
            if (end == p) break;
            const unsigned char byte = static_cast<unsigned char>(n);
            if (write(STDOUT_FILENO, &byte, 1) != 1) return 1;
            p = end;
        }
        return 0;
    }
    if (Exists("hang-" + name))
        for (;;) pause();
    const int meet = std::atoi(ReadFile("meet").c_str());
    while (meet > 0 && StartedSets() < meet) usleep(5000);
    const unsigned char byte = static_cast<unsigned char>(std::atoi(argv[3]));
    if (write(STDOUT_FILENO, &byte, 1) != 1) return 1;
    Append("ended", "set " + name + " " + std::to_string(getpid()));
    return 0;
}
