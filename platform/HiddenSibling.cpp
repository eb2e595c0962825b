#include "platform/HiddenSibling.h"
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>

std::filesystem::path HiddenSibling(const std::filesystem::path& target, std::string_view suffix)
{
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a
    // "literal" + std::string chain once it is inlined.
    std::string name(1, '.');
    name.append(target.filename().string()).append(1, '.').append(std::to_string(::getpid())).append(suffix);
    return target.parent_path() / name;
}

std::filesystem::path CreateHiddenSibling(const std::filesystem::path& target, std::string_view suffix, int& err)
{
    for (int count = 0; count < 10000; ++count) {
        std::string tail;
        if (count > 0) tail.append(1, '-').append(std::to_string(count));
        tail.append(suffix);
        std::filesystem::path path = HiddenSibling(target, tail);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        if (errno != EEXIST) {
            err = errno;
            return {};
        }
    }
    err = EEXIST;
    return {};
}
