#pragma once
// Single-file open ("Open Media File") and folder choosers of the settings
// grids, the watermark pane, the folder source view and the disc page. No state between calls.
#include <string>
#include <wx/defs.h>

class wxWindow;

class CFIO {
public:
    // filter in the program's "name|patterns|...||" form. path in: the
    // dialog's initial file when that file exists; out: the chosen file.
    // 1 when a file was chosen, else 0 with path unchanged.
    static int OpenMediaFile(const wchar_t* filter, std::wstring& path, wxWindow* parent = nullptr);
    // path in: the initial folder (may be empty); out: the chosen folder.
    // 1 when chosen, 0 on cancel with path unchanged.
    static int BrowseForFolder(std::wstring& path, wxWindow* parent = nullptr);
    // A disc is a folder (holding VIDEO_TS) or an image file (.iso): a small
    // question (dialog name kDiscKindDialog, its answer an EDiscKind) asks
    // which, then the folder or file chooser opens. path in: the current disc; out: the chosen one.
    // 1 when chosen, 0 on cancel with path unchanged.
    static int BrowseForDisc(std::wstring& path, wxWindow* parent = nullptr);
    static constexpr const char* kDiscKindDialog = "disckind";
    enum EDiscKind { kDiscFolder = wxID_YES, kDiscImage = wxID_NO };
};
