#pragma once
// The eleven conversion targets by name, in the order of the output-format
// box (position plus one). Their table is convert/conversion_target.h; the
// name alone lives here so that the disc kinds can say what their tracks
// become without knowing how conversion works.
namespace lum {

enum class TargetId : int {
  DtsCd = 1, DtsDvd, Mlp, WavCd, WavDvd, Ac3, Ape, Mp3, Flac, M4a, Pcm,
};

}  // namespace lum
