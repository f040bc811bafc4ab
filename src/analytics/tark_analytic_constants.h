// The analytics configuration document's keys and the name of its packaged copy.
#pragma once

struct TarkAnalyticConstants {
    static constexpr const char* FILE_PATH_AnalyticData = "AnalyticsData";
    static constexpr const char* KEY_AnalyticsEnabled = "AnalyticsEnabled";
    static constexpr const char* KEY_DebugMode = "DebugMode";
    static constexpr const char* KEY_AnalyticsIDs = "AnalyticsIDs";
    static constexpr const char* KEY_Flurry = "Flurry";  // defined by the document's authors, never read
    static constexpr const char* KEY_FlurryID = "FlurryID";
    static constexpr const char* KEY_OneSignalID = "OneSignalID";
};
