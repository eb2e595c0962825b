#pragma once
// wxWidgets turns file names into bytes and back through wxConvFileName: the
// choosers, dropped and pasted files, wxFileName. Its own conversion for UTF-8
// systems writes a stray byte as "\351", a name that does not exist. This one
// is the program's (TextConv.h): a byte that is not UTF-8 stays one escaped
// code point and comes back as the same byte.
#include <wx/strconv.h>

class CFileNameConv : public wxMBConv {
public:
    size_t ToWChar(wchar_t* dst, size_t dstLen, const char* src, size_t srcLen = wxNO_LEN) const override;
    size_t FromWChar(char* dst, size_t dstLen, const wchar_t* src, size_t srcLen = wxNO_LEN) const override;
    wxMBConv* Clone() const override { return new CFileNameConv; }
};

// Makes CFileNameConv wxWidgets' file name conversion for the whole process.
// Called once the toolkit has started, which sets its own.
void UseProgramFileNameConv();
