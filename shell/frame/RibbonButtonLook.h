#pragma once
// A ribbon button that its command turns off keeps no hovered or pressed
// look. The bar drops that look only on the pointer's next move over it or
// when the pointer leaves it, and no such event comes while a modal box (the
// end of a run) holds the pointer: a Pause button turned off at the end of a
// run kept its pressed look.
class wxRibbonButtonBar;

// Drops the bar's hovered and pressed look when either is on the button of
// command, which the update pass is turning off.
void DropLookOfDisabledButton(wxRibbonButtonBar& bar, int command);
