# Fails when window code draws outside a paint handler: a wxClientDC or
# wxWindowDC draws nothing under GTK 3 on Wayland (Debian's default session),
# so every picture is drawn from the window's paint handler, and a change asks
# for a refresh. Measuring text needs no DC: wxWindow::GetTextExtent.
#   cmake -DSOURCE_DIR=<root> -DDIRS=<folders> -P PaintOnlyInPaintHandlers.cmake
cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/WalkLines.cmake)
km_walk_lines("wx(Client|Window|Screen)DC")
km_fail_on_walk("Drawing outside a paint handler (no wxClientDC, wxWindowDC or wxScreenDC)" "")
list(LENGTH DIRS dirCount)
message(STATUS "${dirCount} folders draw only from paint handlers")
