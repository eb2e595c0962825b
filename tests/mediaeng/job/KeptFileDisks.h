#pragma once
// Disks of a test's own for the kept-file tests, mounted over a folder for
// the object's life (the tests run as root, as scripts/test runs them): a
// small disk that can be filled, and a folder of the FAT32 disk scripts/test
// mounts (KM_FAT32_DIR) shown at a path of the test's; and a limit on the
// size of the files the process writes, where a disk's largest file would stop
// them.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>

namespace keptfiledisks {

namespace fs = std::filesystem;

class CMountedFolder {
public:
    CMountedFolder(const CMountedFolder&) = delete;
    CMountedFolder& operator=(const CMountedFolder&) = delete;
    virtual ~CMountedFolder() { Unmount(); }
    // 0 once mounted, else why not (an errno; ENODEV: no disk to mount).
    int Error() const { return m_error; }
    const fs::path& Folder() const { return m_folder; }

protected:
    explicit CMountedFolder(const fs::path& folder) : m_folder(folder) { fs::create_directories(folder); }
    void Unmount()
    {
        if (m_error == 0) ::umount2(m_folder.c_str(), MNT_DETACH);
        m_error = ENODEV;
    }
    void Mount(const char* from, const char* type, unsigned long flags, const char* options)
    {
        m_error = ::mount(from, m_folder.c_str(), type, flags, options) == 0 ? 0 : errno;
    }

private:
    fs::path m_folder;
    int m_error = ENODEV;
};

// A disk of 1 MiB at folder.
class CSmallDisk : public CMountedFolder {
public:
    explicit CSmallDisk(const fs::path& folder) : CMountedFolder(folder) { Mount("tmpfs", "tmpfs", 0, "size=1m"); }
    // Fills what is left of it with a file of the user's.
    void Fill() const
    {
        std::ofstream filler(Folder() / "filler.bin", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), std::streamsize(block.size()))) {
        }
    }
};

// A folder of its own on the FAT32 disk (KM_FAT32_DIR), seen at folder.
class CFat32Folder : public CMountedFolder {
public:
    CFat32Folder(const fs::path& folder, const std::string& name) : CMountedFolder(folder)
    {
        const char* fat = std::getenv("KM_FAT32_DIR");
        if (!fat || !*fat) return;
        m_onDisk = fs::path(fat) / name;
        std::error_code ec;
        fs::remove_all(m_onDisk, ec);
        fs::create_directories(m_onDisk, ec);
        if (!ec) Mount(m_onDisk.c_str(), nullptr, MS_BIND, nullptr);
    }
    ~CFat32Folder() override
    {
        Unmount();
        std::error_code ec;
        if (!m_onDisk.empty()) fs::remove_all(m_onDisk, ec);
    }

private:
    fs::path m_onDisk;
};

// The largest file this process may write (RLIMIT_FSIZE), for the object's
// life; a write past it fails with EFBIG instead of ending the process.
class CFileSizeLimit {
public:
    explicit CFileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, m_old.rlim_max};
        m_set = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~CFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_signal);
    }
    CFileSizeLimit(const CFileSizeLimit&) = delete;
    CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;
    bool Set() const { return m_set; }

private:
    rlimit m_old{};
    void (*m_signal)(int) = SIG_DFL;
    bool m_set = false;
};

}  // namespace keptfiledisks
