/*
 * Works out the main window's rectangle and splitter shares in plain integers. The constructor
 * raises the work area and the least size to at least 1, which keeps the later divisions and
 * clamps within range. Place picks the stored size or the first window's size, then centres it
 * within bounds from Least up to the work area. Shares are stored in ten-thousandths and turned
 * into sash positions.
 */
#include "shell/frame/WindowPlacement.h"
#include <algorithm>
#include <cmath>

namespace {

constexpr int kShareUnit = 10000;  // a share is stored in ten-thousandths
// The first window takes this part of the work area, up to a size that
// reads well on a large screen.
constexpr double kFirstShare = 0.8;
constexpr PlacementSize kFirstMost{1440, 960};

}  // namespace

CWindowPlacement::CWindowPlacement(const PlacementRect& workArea, const PlacementSize& least)
    : m_area(workArea),
      m_least{std::max(least.width, 1), std::max(least.height, 1)}
{
    m_area.width = std::max(m_area.width, 1);
    m_area.height = std::max(m_area.height, 1);
}

PlacementSize CWindowPlacement::Least() const
{
    return {std::min(m_least.width, m_area.width), std::min(m_least.height, m_area.height)};
}

bool CWindowPlacement::ShouldStore(const PlacementSize& size) const
{
    return size.width >= m_least.width && size.height >= m_least.height;
}

PlacementSize CWindowPlacement::FirstSize() const
{
    const PlacementSize least = Least();
    // For example, a 1920 by 1080 area gives 1536 by 864 at 0.8, and 1440 caps the width, giving
    // 1440 by 864.
    const int width = std::min(static_cast<int>(m_area.width * kFirstShare), kFirstMost.width);
    const int height = std::min(static_cast<int>(m_area.height * kFirstShare), kFirstMost.height);
    return {std::max(width, least.width), std::max(height, least.height)};
}

PlacementRect CWindowPlacement::Centred(const PlacementSize& size) const
{
    // std::clamp needs low not above high, which holds because Least() is never larger than the
    // area.
    const int width = std::clamp(size.width, Least().width, m_area.width);
    const int height = std::clamp(size.height, Least().height, m_area.height);
    return {m_area.x + (m_area.width - width) / 2, m_area.y + (m_area.height - height) / 2, width, height};
}

WindowPlacement CWindowPlacement::Place(const PlacementSize& stored, bool storedMaximized) const
{
    const PlacementSize size = ShouldStore(stored) ? stored : FirstSize();
    return {Centred(size), storedMaximized};
}

double CWindowPlacement::SashShare(int storedTenThousandths, double fallback)
{
    // An out-of-range value, including a negative one when nothing is stored, takes the fallback.
    if (storedTenThousandths >= 0 && storedTenThousandths <= kShareUnit)
        return static_cast<double>(storedTenThousandths) / kShareUnit;
    return std::clamp(fallback, 0.0, 1.0);
}

int CWindowPlacement::StoredShare(double share)
{
    return static_cast<int>(std::lround(std::clamp(share, 0.0, 1.0) * kShareUnit));
}

int CWindowPlacement::SashPosition(double share, int extent)
{
    if (extent <= 1)
        return 1;
    const long position = std::lround(std::clamp(share, 0.0, 1.0) * extent);
    // For example, over an extent of 500, share 0.0 gives 1 and share 1.0 gives 499.
    return static_cast<int>(std::clamp(position, 1L, static_cast<long>(extent - 1)));
}
