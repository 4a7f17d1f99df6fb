#pragma once
// Answers in the API's shapes. Included by the route files only, which use the HTTP library anyway.

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <string>

namespace studio {

inline void SendJson(httplib::Response& res, const nlohmann::json& body, int status = 200) {
    res.status = status;
    res.set_header("Cache-Control", "no-store");
    res.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "application/json");
}

inline void SendError(httplib::Response& res, int status, const std::string& message, const std::string& key = "") {
    nlohmann::json body = {{"error", message}};
    if (!key.empty()) body["key"] = key;
    SendJson(res, body, status);
}

// The request's body as JSON; sends 400 and returns nothing when it is not.
inline bool ReadJsonBody(const httplib::Request& req, httplib::Response& res, nlohmann::json& body) {
    body = nlohmann::json::parse(req.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
        SendError(res, 400, "the body is not a JSON object");
        return false;
    }
    return true;
}

}  // namespace studio
