#pragma once
// An area the operator chose in the area selector, or why there is none: he
// declined (quit, or left the destination question), or SYSFILE.DAT is gone,
// which ends the run with exit code 1.
namespace bw {

struct AreaChoice {
    enum class Kind { Area, None, AreaFileMissing };
    Kind kind = Kind::None;
    int recordPosition = 0;  // for Area

    static AreaChoice area(int recordPosition) { return {Kind::Area, recordPosition}; }
    static AreaChoice none() { return {}; }
    static AreaChoice areaFileMissing() { return {Kind::AreaFileMissing, 0}; }
    bool isArea() const { return kind == Kind::Area; }
    bool areaFileIsMissing() const { return kind == Kind::AreaFileMissing; }
    bool operator==(const AreaChoice&) const = default;
};

}  // namespace bw
