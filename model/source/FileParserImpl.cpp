#include "model/source/FileParserImpl.h"
#include "engine/EngineIds.h"
#include "engine/EngineNode.h"
#include "engine/MediaSourceGraph.h"
#include "engine/MediaSourceKeys.h"
#include "model/source/MediaKind.h"
#include "model/source/SourceFacts.h"
#include "model/source/PropertyAccess.h"
#include "model/source/SourceShell.h"
#include "model/source/SourceStrings.h"
#include "platform/ClassRegistry.h"
#include "platform/Sync.h"
#include <cmath>
#include <cstdarg>
#include <limits>
#include <memory>
#include <pthread.h>
#include <thread>

namespace {
constexpr DWORD kSourceContext = 23;  // in-process and local/remote servers and handlers
}

CFileParserImpl::CFileParserImpl() = default;

CFileParserImpl::~CFileParserImpl() = default;

ComPtr<IUnknown> CFileParserImpl::CurrentSource() const
{
    return m_override ? m_override : m_source;
}

void CFileParserImpl::SetSources(IUnknown* source, IUnknown* subFile)
{
    // ComPtr adds the new reference before it drops the old one.
    if (m_source.Get() != source) m_source = ComPtr<IUnknown>(source);
    if (m_override.Get() != subFile) m_override = ComPtr<IUnknown>(subFile);
}

HRESULT CFileParserImpl::OpenMediaSource(std::wstring path)
{
    if (m_source) {
        if (m_infoRead) return S_OK;
        if (m_openError.empty()) RecordOpenFailure(ComPtr<IUnknown>(m_source).As<IMediaSourceGraph>().Get(), E_FAIL, path);
        if (IActiveDocument* document = SourceShell::GetActiveDocument())
            document->ReportError(m_openError);
        return E_FAIL;
    }
    CoInitialize();
    ComPtr<IUnknown> source;
    HRESULT hr = CoCreateInstance(CLSID_MediaSource, nullptr, kSourceContext, IID_IEngineNode,
                                  source.ReleaseAndGetVoidAddress());
    if (FAILED(hr) || !source) {
        // No source is kept, so the next call tries again.
        m_openError = SourceText::OpenFailed(path, FAILED(hr) ? hr : E_FAIL);
        return FAILED(hr) ? hr : E_FAIL;
    }
    SetSourceProperty(source.Get(), sourcekey::FileName, CVariant(path));
    SetSourceProperty(source.Get(), sourcekey::Type, CVariant(m_sourceType));

    if (ComPtr<IMediaSourceGraph> graph = source.As<IMediaSourceGraph>()) {
        hr = graph->Open(__GetMessageHandler());
        if (hr == MS_OPEN_PENDING) {
            hr = WaitForOpen(graph.Get());
            if (SUCCEEDED(hr)) hr = S_OK;
        }
        if (FAILED(hr)) {
            RecordOpenFailure(graph.Get(), hr, path);
        } else {
            m_openError.clear();
            ReadMediaInfo(source.Get());
        }
    }
    m_source = source;
    return hr;
}

void CFileParserImpl::RecordOpenFailure(IMediaSourceGraph* graph, HRESULT hr, const std::wstring& path)
{
    std::wstring text;
    if (!IsLastError(&text) || text.empty()) {
        // The engine answers on the thread that opened; a pending open failed
        // on the worker, so ask the source itself.
        BSTR engineText = nullptr;
        if (graph && SUCCEEDED(graph->GetLastError(&engineText))) text = BstrToWString(engineText);
        SysFreeString(engineText);
    }
    m_openError = text.empty() ? SourceText::OpenFailed(path, hr) : text;
    m_infoRead = 0;
}

HRESULT CFileParserImpl::WaitForOpen(IMediaSourceGraph* graph)
{
    std::unique_ptr<IProgressDlg> dialog;
    if (IProgressDlgFactory* factory = SourceShell::GetProgressDlgFactory())
        dialog = factory->CreateProgressDlg();
    m_openBlock = OpenWorkerBlock{graph, 0, dialog.get(), dialog ? dialog->GetProgress() : nullptr};

    // Lock order: the worker takes no lock of this probe; the user interface
    // thread holds none while it waits for and joins the worker.
    CEvent done;
    HRESULT result = E_FAIL;
    std::thread worker([this, &done, &result] {
        pthread_setname_np(pthread_self(), "km-open-source");
        result = OpenSourceThread(this);
        done.Set();
    });
    if (done.Wait(kOpenWaitMs) == WAIT_TIMEOUT && dialog)
        dialog->DoModal();
    // Also after the user closed the dialog early: the worker still holds the
    // dialog's sink, so the dialog lives until the worker has returned.
    worker.join();
    m_openBlock = OpenWorkerBlock{};
    return result;
}

HRESULT CFileParserImpl::OpenSourceThread(CFileParserImpl* probe)
{
    CoInitialize();
    const OpenWorkerBlock& block = probe->m_openBlock;
    HRESULT hr = block.graph->ContinueOpen(block.progress);
    if (block.dialog) block.dialog->Close();
    return hr;
}

HRESULT CFileParserImpl::SetSource(IUnknown* source)
{
    if (m_source.Get() != source) m_source = ComPtr<IUnknown>(source);
    return ReadMediaInfo(source);
}

HRESULT CFileParserImpl::ReadMediaInfo(IUnknown* source)
{
    ApplyFacts(ReadSourceFacts(source));
    return S_OK;
}

void CFileParserImpl::ApplyFacts(const CSourceFacts& facts)
{
    m_infoRead = 1;
    m_hasVideo = facts.hasVideo;
    m_hasAudio = facts.hasAudio;
    m_hasFrameSize = facts.hasFrameSize;
    // A duration that is no number or does not fit keeps the old one.
    if (facts.duration >= 0) m_duration = facts.duration;
    m_width = facts.width;
    m_height = facts.height;
    if (facts.aspectGiven) m_aspectRatio = facts.aspectRatio;
    m_subFiles = facts.subFiles;
}

HRESULT CFileParserImpl::GetSource(IUnknown** out)
{
    ComPtr<IUnknown> source = CurrentSource();
    if (!source || !out) return S_FALSE;
    *out = source.Detach();
    return S_OK;
}

HRESULT CFileParserImpl::GetPropertyContainer(IPropertyContainer** out)
{
    if (!out) return S_FALSE;
    for (IUnknown* candidate : {m_override.Get(), m_source.Get()}) {
        if (ComPtr<IPropertyContainer> container = QueryPropertyContainer(candidate)) {
            *out = container.Detach();
            return S_OK;
        }
    }
    return S_FALSE;
}

HRESULT CFileParserImpl::FetchLastError()
{
    std::wstring text;
    if (IsLastError(&text)) {
        m_lastError = text;
        SetError(text);  // literal text, never a format
    }
    return S_OK;
}

HRESULT CFileParserImpl::ReleaseGraph()
{
    ComPtr<IUnknown> source = CurrentSource();
    if (ComPtr<IMediaSourceGraph> graph = source.As<IMediaSourceGraph>()) graph->ReleaseGraph();
    return S_OK;
}
