/*
 * Keeps a crop record's four margins, held in picture pixels, in step with a frame drawn over the
 * scaled preview. SetView stores the image rectangle, the scale (picture pixels per screen pixel)
 * and the client area. GetCropRect turns the margins into a screen rectangle, and the drag
 * functions turn a mouse point back into margins, reporting each change through the callback's
 * OnChange. A press picks a drag code by hit test, each move applies that code, and the release
 * clears it, so the view must be set before the press.
 */
#include "controls/editors/CropEditModel.h"

#include "controls/editors/CropEditBase.h"
#include "controls/editors/EditHit.h"
#include "model/edit/CropObj.h"

#include <algorithm>

namespace {

// Every double-to-pixel conversion of the editors truncates toward zero.

using EditHit::Contains;
using EditHit::InRange;

}  // namespace

void CCropEditModel::SetView(const RECT& image, double scale, const RECT& client)
{
    m_rcImage = image;
    // A zero or negative scale would divide the margins by zero or turn them over, so 1 is used
    // instead.
    m_dScale = scale > 0 ? scale : 1.0;
    m_rcClient = client;
}

RECT CCropEditModel::GetCropRect(const RECT& image) const
{
    if (!m_pCrop)
        return image;
    const double s = m_dScale;
    // A project file may hold margins that do not fit this frame: the frame
    // shown stays inside the picture and never turns inside out.
    const double cl = std::max(0, m_pCrop->crop_left), ct = std::max(0, m_pCrop->crop_top);
    const double cr = std::max(0, m_pCrop->crop_right), cb = std::max(0, m_pCrop->crop_bottom);
    RECT rc;
    // Image left 100, scale 2 and left margin 50 give a frame edge at 50 / 2 + 100 = 125; the
    // std::max bounds keep clamp's range valid when the image rectangle is empty or reversed.
    rc.left = std::clamp(static_cast<LONG>(cl / s + image.left), image.left, std::max(image.left, image.right));
    rc.top = std::clamp(static_cast<LONG>(ct / s + image.top), image.top, std::max(image.top, image.bottom));
    // Right and bottom are clamped from the left and top just computed, so margins that overlap
    // collapse the frame to zero size rather than turning it over.
    rc.right = std::clamp(static_cast<LONG>(image.right - cr / s), rc.left, std::max(rc.left, image.right));
    rc.bottom = std::clamp(static_cast<LONG>(image.bottom - cb / s), rc.top, std::max(rc.top, image.bottom));
    return rc;
}

bool CCropEditModel::ShowsFrame() const { return m_bEdit && m_pCrop; }

void CCropEditModel::NotifyChange()
{
    if (m_pCallback)
        m_pCallback->OnChange();
}

void CCropEditModel::DragTop(const RECT& rc)
{
    if (!m_pCrop)
        return;
    const double s = m_dScale;
    const RECT& im = m_rcImage;
    // The distance from the image's top edge, times the scale, is the margin in picture pixels:
    // top 130, image top 100 and scale 2 give 60. A point above the image gives 0.
    m_pCrop->crop_top = std::max(0, static_cast<LONG>((rc.top - im.top) * s));
    const double bottomEdge = im.bottom - m_pCrop->crop_bottom / s;
    // The top edge is kept at least 2 screen pixels above the bottom edge; a drag past that point
    // pulls the margin back.
    if (m_pCrop->crop_top / s + im.top > bottomEdge - 2.0)
        m_pCrop->crop_top = std::max(0, static_cast<LONG>((bottomEdge - 2.0 - im.top) * s));
    NotifyChange();
}

void CCropEditModel::DragBottom(const RECT& rc)
{
    if (!m_pCrop)
        return;
    const double s = m_dScale;
    const RECT& im = m_rcImage;
    m_pCrop->crop_bottom = std::max(0, static_cast<LONG>((im.bottom - rc.bottom) * s));
    const double topEdge = im.top + m_pCrop->crop_top / s;
    // The same 2-pixel rule seen from the bottom edge, measured against the current top.
    if (im.bottom - m_pCrop->crop_bottom / s < topEdge + 2.0)
        m_pCrop->crop_bottom = std::max(0, static_cast<LONG>((im.bottom - (topEdge + 2.0)) * s));
    NotifyChange();
}

void CCropEditModel::DragLeft(const RECT& rc)
{
    if (!m_pCrop)
        return;
    const double s = m_dScale;
    const RECT& im = m_rcImage;
    m_pCrop->crop_left = std::max(0, static_cast<LONG>((rc.left - im.left) * s));
    const double rightEdge = im.right - m_pCrop->crop_right / s;
    // The left edge stays at least 2 screen pixels short of the right edge.
    if (m_pCrop->crop_left / s + im.left > rightEdge - 2.0)
        m_pCrop->crop_left = std::max(0, static_cast<LONG>((rightEdge - 2.0 - im.left) * s));
    NotifyChange();
}

void CCropEditModel::DragRight(const RECT& rc)
{
    if (!m_pCrop)
        return;
    const double s = m_dScale;
    const RECT& im = m_rcImage;
    m_pCrop->crop_right = std::max(0, static_cast<LONG>((im.right - rc.right) * s));
    const double leftEdge = im.left + m_pCrop->crop_left / s;
    // The right edge stays at least 2 screen pixels beyond the left edge.
    if (im.right - m_pCrop->crop_right / s < leftEdge + 2.0)
        m_pCrop->crop_right = std::max(0, static_cast<LONG>((im.right - (leftEdge + 2.0)) * s));
    NotifyChange();
}

void CCropEditModel::MoveRect(const RECT& rc, int w, int h)
{
    if (!m_pCrop)
        return;
    const double s = m_dScale;
    const RECT& im = m_rcImage;
    CCropObj& c = *m_pCrop;
    // A frame pushed past the image gives a negative margin on that side; that side is set to 0,
    // and the width moves to the opposite margin so the frame keeps its size. Example: image 100
    // to 500, scale 1, w 200 and rc.left 80 give a left margin of 0 and a right margin of 200.
    c.crop_left = static_cast<LONG>((rc.left - im.left) * s);
    c.crop_right = static_cast<LONG>((im.right - rc.right) * s);
    c.crop_top = static_cast<LONG>((rc.top - im.top) * s);
    c.crop_bottom = static_cast<LONG>((im.bottom - rc.bottom) * s);
    if (c.crop_left < 0) {
        c.crop_left = 0;
        c.crop_right = static_cast<LONG>((im.right - (c.crop_left / s + im.left + w)) * s);
    } else if (c.crop_right < 0) {
        c.crop_right = 0;
        c.crop_left = static_cast<LONG>((im.right - c.crop_right / s - w - im.left) * s);
    }
    if (c.crop_top < 0) {
        c.crop_top = 0;
        c.crop_bottom = static_cast<LONG>((im.bottom - (c.crop_top / s + im.top + h)) * s);
    } else if (c.crop_bottom < 0) {
        c.crop_bottom = 0;
        c.crop_top = static_cast<LONG>((im.bottom - c.crop_bottom / s - h - im.top) * s);
    }
    NotifyChange();
}

void CCropEditModel::MoveByMouse(POINT p)
{
    if (!m_pCrop)
        return;
    const double s = m_dScale;
    const RECT& im = m_rcImage;
    // The frame's current screen size, truncated, so a body drag moves the frame without resizing
    // it.
    const int w = static_cast<LONG>((im.right - m_pCrop->crop_right / s) - (m_pCrop->crop_left / s + im.left));
    const int h = static_cast<LONG>((im.bottom - m_pCrop->crop_bottom / s) - (m_pCrop->crop_top / s + im.top));
    RECT rc;
    // m_ptGrab is where the press fell relative to the frame's top-left corner, so the frame
    // follows the mouse without jumping its corner to it.
    rc.left = p.x - m_ptGrab.x;
    rc.top = p.y - m_ptGrab.y;
    rc.right = rc.left + w;
    rc.bottom = rc.top + h;
    MoveRect(rc, w, h);
}

int CCropEditModel::HitRect(const RECT& rc, POINT p) const
{
    const LONG l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
    // Each edge's band runs from 4 pixels outside it to 6 inside; inX and inY together are the
    // frame grown by 4 on every side.
    const bool inX = InRange(p.x, l - 4, r + 4), inY = InRange(p.y, t - 4, b + 4);
    const bool top = inX && InRange(p.y, t - 4, t + 6);
    const bool bottom = inX && InRange(p.y, b - 6, b + 4);
    const bool left = inY && InRange(p.x, l - 4, l + 6);
    const bool right = inY && InRange(p.x, r - 6, r + 4);
    if (!Contains(m_rcClient, p))
        return kNone;
    // Corners are tested before edges, so a point in two bands picks the corner. When the frame is
    // thin enough for bands to overlap, bottom and right win over left and top.
    if (left && top)
        return kTopLeft;
    if (right && top)
        return kTopRight;
    if (left && bottom)
        return kBottomLeft;
    if (right && bottom)
        return kBottomRight;
    if (bottom)
        return kBottom;
    if (right)
        return kRight;
    if (left)
        return kLeft;
    if (top)
        return kTop;
    if (inX && inY)
        return kMove;
    return kNone;
}

int CCropEditModel::HitTest(POINT p) const
{
    // Without a record there is nothing the drag could write.
    if (!m_bEnabled || !m_pCrop)
        return kNone;
    return HitRect(GetCropRect(m_rcImage), p);
}

bool CCropEditModel::ResetCrop()
{
    if (!m_pCrop)
        return false;
    // Returns true even when the margins were already 0, so the Escape key is taken and a change
    // is still reported.
    m_pCrop->ClearMargins();
    NotifyChange();
    return true;
}

bool CCropEditModel::OnButtonDown(POINT p)
{
    if (!m_bEdit)
        return false;
    // A press outside the frame and its bands, with the editor disabled, or without a record
    // starts no drag.
    m_nDragCode = HitTest(p);
    if (m_nDragCode == kNone)
        return false;
    const RECT rc = GetCropRect(m_rcImage);
    m_ptGrab = {p.x - rc.left, p.y - rc.top};
    return true;
}

bool CCropEditModel::OnMouseMove(POINT p)
{
    // Moves while the editor is disabled are ignored, but the drag code stays set until the button
    // goes up.
    if (m_nDragCode == kNone || !m_bEnabled)
        return false;
    if (m_nDragCode == kMove) {
        MoveByMouse(p);
        return true;
    }
    RECT rc = GetCropRect(m_rcImage);
    // The point is passed as a zero-size rectangle, and each Drag function reads only its own edge
    // from it.
    rc.left = rc.right = p.x;
    rc.top = rc.bottom = p.y;
    switch (m_nDragCode) {
    case kTop: DragTop(rc); break;
    case kBottom: DragBottom(rc); break;
    case kLeft: DragLeft(rc); break;
    case kRight: DragRight(rc); break;
    // A corner is two edge drags in turn, so the owner hears OnChange twice for one move.
    case kTopLeft: DragLeft(rc); DragTop(rc); break;
    case kTopRight: DragRight(rc); DragTop(rc); break;
    case kBottomLeft: DragLeft(rc); DragBottom(rc); break;
    case kBottomRight: DragRight(rc); DragBottom(rc); break;
    default: return false;
    }
    return true;
}

bool CCropEditModel::OnButtonUp()
{
    // The return value tells whether a drag was going on.
    if (m_nDragCode == kNone)
        return false;
    m_nDragCode = kNone;
    return true;
}

EEditCursor CCropEditModel::CursorForHit(int code)
{
    switch (code) {
    case kTopLeft:
    case kBottomRight: return EEditCursor::SizeNWSE;
    case kTopRight:
    case kBottomLeft: return EEditCursor::SizeNESW;
    case kTop:
    case kBottom: return EEditCursor::SizeNS;
    case kLeft:
    case kRight: return EEditCursor::SizeWE;
    case kMove: return EEditCursor::SizeAll;
    default: return EEditCursor::Arrow;
    }
}

EEditCursor CCropEditModel::CursorAt(POINT p) const
{
    if (!m_bEnabled || !m_bEdit)
        return EEditCursor::Arrow;
    return CursorForHit(HitTest(p));
}

std::vector<RECT> CCropEditModel::FrameStrips(const RECT& rc)
{
    const LONG l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
    // Four strips 2 pixels thick, lying inside the frame along its top, bottom, left and right
    // edges.
    return {{l, t, r, t + 2}, {l, b - 2, r, b}, {l, t, l + 2, b}, {r - 2, t, r, b}};
}

std::vector<POINT> CCropEditModel::HandlePoints(const RECT& rc)
{
    const LONG l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
    // Handle points sit 4 pixels before the left or top edge and 6 before the right or bottom
    // edge, as HitRect's bands do.
    std::vector<POINT> pts{{l - 4, t - 4}};
    // A side longer than 40 pixels also gets a midpoint handle: a frame 100 wide has them at l +
    // 46, and one 40 wide has none.
    if (r - l > 40) {
        pts.push_back({l + (r - l) / 2 - 4, t - 4});
        pts.push_back({l + (r - l) / 2 - 4, b - 6});
    }
    if (b - t > 40) {
        pts.push_back({l - 4, t + (b - t) / 2 - 4});
        pts.push_back({r - 6, t + (b - t) / 2 - 4});
    }
    pts.push_back({r - 6, t - 4});
    pts.push_back({l - 4, b - 6});
    pts.push_back({r - 6, b - 6});
    return pts;
}
