// The one translation unit that compiles stb_image's decoders: PNG, JPEG, GIF
// and BMP, nothing else, so that the WebAssembly binary stays small.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_GIF
#define STBI_ONLY_BMP
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb_image.h>
