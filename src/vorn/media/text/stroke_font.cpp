#include "vorn/media/text/stroke_font.h"

namespace Vorn {

#include "stroke_font_tables.inc"

}  // namespace Vorn
