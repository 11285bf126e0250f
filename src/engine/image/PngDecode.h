#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/image/Image.h"

// The two PNG decoders behind LoadImageMemory and LoadImageFile, apart so that tests and benches can
// hold one against the other. The game calls only the functions in Image.h.
namespace engine::png {

// PNGs of 8-bit samples, not interlaced (what painting programs and our own writer make), in any of
// the five colour types: the compressed rows are inflated straight into the picture's own buffer and
// un-filtered there, so decoding holds the file's bytes and one picture's pixels, nothing more.
// Answers nullopt for the other kinds (16-bit or fewer than 8 bits a sample, interlaced), left to
// DecodeAnyPng once their chunks have passed the same checks; a damaged picture is an empty Image
// and the reason in error.
std::optional<Image> DecodeCommonPng(const uint8_t* data, size_t size, std::string* error);

// Any PNG, through the general decoder, which keeps the inflated rows, the pixels and a copy of them
// at once.
Image DecodeAnyPng(const uint8_t* data, size_t size, std::string* error);

}  // namespace engine::png
