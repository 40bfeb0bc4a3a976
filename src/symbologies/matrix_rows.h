// The two-dimensional rows: QR Code and Data Matrix, plain and of GS1
// element strings, each a text encoded into its matrix and planned as rows
// of bars.
#pragma once

#include <cstdint>
#include <string>

#include "quillmark.h"

struct BarContext;

int QrCodeCheck(const char *text, uint32_t type, int bAddCheck);
int QrCodeDraw(BarContext *ctx, const char *text);
int DataMatrixCheck(const char *text, uint32_t type, int bAddCheck);
int DataMatrixDraw(BarContext *ctx, const char *text);

// Why the row of the type refuses the text with the block's options
// (nEcc, nSymbolSize, nEci as BarParams has them), empty when it draws it.
// May throw std::bad_alloc.
std::string MatrixWhyRefused(const char *text, uint32_t type, int32_t ecc, int32_t size,
                             int32_t eci);
