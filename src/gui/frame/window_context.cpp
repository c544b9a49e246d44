/*
 * Both helpers fall back when the application left a pointer unset: the default depth, or no
 * record at all.
 */
#include "gui/frame/window_context.h"

#include "gui/hebrew/heb_input_wnd.h"

#include "els/search_options.h"

namespace tavlon::gui {

int WindowContext::PrescanDepth() const {
    return prescanDepth ? prescanDepth->load() : kDefaultPrescanDepth;
}

void WindowContext::SetActiveHebInput(CHebInputWnd* field) const {
    if (activeHebInput)
        *activeHebInput = field;
}

} // namespace tavlon::gui
