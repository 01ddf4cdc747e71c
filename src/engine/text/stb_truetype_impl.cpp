// The one translation unit that compiles stb_rect_pack and stb_truetype for the whole program.

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
