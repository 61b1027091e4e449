#pragma once
#include <filesystem>
#include <memory>

namespace hv::sandbox {

class EmployeeBook;
class Sandbox;

// The campus radio's song requests, seeded from "songs.json":
// {"songs": [{"path", "songName", "singer", "seconds", "tones": [Hz...]}],
//  "voices": [{"path", "seconds", "tone"}],
//  "requests": [{"requestEmpNo", "targetType", "targets": [{"targetNo"} | {"targetDept"}],
//                "song": path (absent: no song file), "songName", "singer",
//                "playDate": "yyyy-MM-dd" | "playInDays",
//                "wishType", "wishes" | "voice": path, "status"}]}.
// Requesters and person targets take their names and departments from the employee
// book. Songs and voice wishes are MP3s made with LAME from their description the
// first time they are asked for, and served under "resources/download/" with ranges;
// a request may name a song file that does not exist. The list of all requests leaves
// out rejected ones; the own list answers for the token's employee only.
void addSongRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile,
                   std::shared_ptr<const EmployeeBook> employees);

}  // namespace hv::sandbox
