#pragma once
// "保存设计" and "导入设计": the two system labels and the background
// picture's file name, through the design file dialog.
#include "core/i_dialogs.h"
#include "designer/designer_model.h"

namespace lum {

// Writes the design to the chosen name (".ini" added unless the name has
// that extension); a cancelled dialog writes nothing.
void save_design(DesignerModel& m, IDialogs& dialogs);

// Applies a chosen design file. A file that is not a design (of another
// kind, damaged, cancelled) changes nothing; a label record of the wrong
// shape leaves only that label as it was. True when the file held a design.
bool load_design(DesignerModel& m, IDialogs& dialogs);

// The same on the file's contents, for callers that hold them already.
bool apply_design(DesignerModel& m, const std::string& file_contents);

}  // namespace lum
