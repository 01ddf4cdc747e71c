// PNG writing for the text test binary only, to look at atlases and laid-out text.

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
