/*
 * Implements the conversion job node. It builds a tree with a Files child and a Profiles
 * collection, and forwards the running calls to a runner that a registered factory makes on
 * demand. Init, Run and Pause make the runner on first use. GetState, Wait, GetResult and Stop
 * only look at a runner already made, and when there is none they report idle or success. A mutex
 * guards only the making and reading of the runner pointer.
 */
#include "mediaeng/core/ConversionJobImpl.h"
#include "engine/JobTreeKeys.h"
#include "mediaeng/core/JobTree.h"

namespace mediaeng {

CConversionJob::CConversionJob() : CEngineNode(L"Job")
{
    // The files child, the left-out count and both name lists start empty.
    Child(jobkey::Files, MakeComObject<CEngineNode>(jobkey::Files, NODE_FILES));
    Prop(jobkey::FilesLeftOut, CVariant(int32_t{0}));
    Prop(jobkey::FilesLeftOutNames, CVariant(L""));
    Prop(jobkey::FilesShownNames, CVariant(L""));
    ComPtr<CEngineNode> profiles = MakeComObject<CEngineNode>(jobkey::Profiles, NODE_COLLECTION);
    // Later profiles come from this item factory; one is added now, so a fresh job holds one
    // profile.
    profiles->SetItemFactory([] { return ComPtr<IUnknown>(static_cast<IEngineNode*>(MakeProfileNode().Detach()), false); });
    profiles->Add(static_cast<IEngineNode*>(MakeProfileNode().Get()));
    Child(jobkey::Profiles, profiles);
}

CConversionJob::~CConversionJob()
{
    // The runner's worker reads the tree: it goes first (joined by its
    // destructor, with no lock of ours held).
    m_runner.reset();
}

HRESULT CConversionJob::QueryInterface(REFIID iid, void** out)
{
    if (iid == IID_IConversionJob) {
        if (!out) return E_POINTER;
        *out = static_cast<IConversionJob*>(this);
        AddRef();
        return S_OK;
    }
    return CEngineNode::QueryInterface(iid, out);
}

IConversionRunner* CConversionJob::Runner()
{
    // Two first callers racing here make one runner, since the null check and the factory call
    // share the lock. With no factory registered the pointer stays null, and each later call tries
    // again.
    std::lock_guard<std::mutex> lk(m_runnerMutex);
    if (!m_runner)
        if (ConversionRunnerFactory factory = GetConversionRunnerFactory()) m_runner = factory(this);
    return m_runner.get();
}

HRESULT CConversionJob::GetRoot(IEngineNode** root)
{
    if (!root) return E_POINTER;
    *root = static_cast<IEngineNode*>(this);
    AddRef();
    return S_OK;
}

IConversionRunner* CConversionJob::ExistingRunner()
{
    std::lock_guard<std::mutex> lk(m_runnerMutex);
    return m_runner.get();
}

// The runner, once made, lives as long as the job: calls into it are made
// without the mutex, so its worker may ask the job anything while Stop or
// Wait joins it.
HRESULT CConversionJob::GetState(LONG* state)
{
    if (!state) return E_POINTER;
    IConversionRunner* runner = ExistingRunner();
    *state = runner ? runner->GetState() : JOB_IDLE;
    return S_OK;
}

HRESULT CConversionJob::Wait(DWORD ms)
{
    IConversionRunner* runner = ExistingRunner();
    return runner ? runner->Wait(ms) : S_OK;
}

HRESULT CConversionJob::GetFilesNode(IFilesNode** files)
{
    if (!files) return E_POINTER;
    *files = nullptr;
    ComPtr<IUnknown> item;
    CEngineNode::GetItem(jobkey::Files, item.ReleaseAndGetAddressOf());
    // E_FAIL when the job holds no child under the files key; otherwise the child's own
    // QueryInterface decides.
    return item ? item->QueryInterface(IID_IFilesNode, reinterpret_cast<void**>(files)) : E_FAIL;
}

HRESULT CConversionJob::GetProfiles(IEngineCollection** profiles)
{
    if (!profiles) return E_POINTER;
    *profiles = nullptr;
    ComPtr<IUnknown> item;
    CEngineNode::GetItem(jobkey::Profiles, item.ReleaseAndGetAddressOf());
    return item ? item->QueryInterface(IID_IEngineCollection, reinterpret_cast<void**>(profiles)) : E_FAIL;
}

HRESULT CConversionJob::GetResult(HRESULT* result)
{
    if (!result) return E_POINTER;
    IConversionRunner* runner = ExistingRunner();
    *result = runner ? runner->GetResult() : S_OK;
    return S_OK;
}

HRESULT CConversionJob::Init(LONG flags)
{
    IConversionRunner* runner = Runner();
    return runner ? runner->Init(flags) : S_OK;
}

HRESULT CConversionJob::Run(LONG a, LONG b, LONG c, IMsgHandler* handler)
{
    IConversionRunner* runner = Runner();
    // Without a runner, Run reports E_NOTIMPL, while Pause answers S_FALSE and Init succeeds.
    return runner ? runner->Run(a, b, c, handler) : E_NOTIMPL;
}

HRESULT CConversionJob::Pause()
{
    IConversionRunner* runner = Runner();
    return runner ? runner->Pause() : S_FALSE;
}

HRESULT CConversionJob::Stop()
{
    IConversionRunner* runner = ExistingRunner();
    return runner ? runner->Stop() : S_OK;
}

}  // namespace mediaeng
