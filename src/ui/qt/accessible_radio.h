// What a screen reader is told about the window's radio buttons. They are not
// auto-exclusive (every one is a Tab stop of its own, and the model keeps each group
// exclusive), and Qt tells assistive technology that a checkable button which is not
// auto-exclusive is a check box; these are radio buttons, and say so.
#pragma once

namespace sweep {

// Once per program; radio buttons made after it are told as radio buttons.
void InstallAccessibleRadioButtons();

}  // namespace sweep
