#pragma once
// Files put on the clipboard as file: URIs made from each name's own bytes.
// wxWidgets makes them through the locale, which has no bytes for a name
// that is not UTF-8 and leaves such a file out.
#include <string>
#include <wx/dataobj.h>

class CFileUriDataObject : public wxFileDataObject {
public:
    size_t GetDataSize() const override;
    bool GetDataHere(void* buf) const override;
    size_t GetDataSize(const wxDataFormat&) const override { return GetDataSize(); }
    bool GetDataHere(const wxDataFormat&, void* buf) const override { return GetDataHere(buf); }

    // The text/uri-list the clipboard gets, each line ended by CR LF.
    std::string UriList() const;
};
