# Checks the queues left by two headless launches of the advertisement demo on the simulated
# network in one data folder: exports both queues with climb and reads them line by line.
#   cmake -DCLIMB=<climb> -DDATA_DIR=<folder> -DOUT_DIR=<folder> -P CheckAdsRun.cmake
# Expected:
# - analytics: "FirstAppLaunch" once, "AppLaunch" 1 then 2 in two sessions; in the first
#   session "AdsEstimation:Banner:Show" 5 to 6 s after the launch, and an interstitial shown
#   more than 30 s after it (the pacing), with its placement's show and completion events;
# - attribution: one install report, two session reports, the banner and interstitial
#   impressions.
foreach(variable CLIMB DATA_DIR OUT_DIR)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "${variable} is not set")
    endif()
endforeach()

function(export_queue kind out)
    file(REMOVE ${out})
    execute_process(COMMAND ${CLIMB} --data-dir ${DATA_DIR} --export-${kind} ${out}
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT EXISTS ${out})
        message(FATAL_ERROR "climb --export-${kind} failed (${status})")
    endif()
endfunction()

set(analytics_file ${OUT_DIR}/ads-demo-analytics.jsonl)
set(attribution_file ${OUT_DIR}/ads-demo-attribution.jsonl)
export_queue(analytics ${analytics_file})
export_queue(attribution ${attribution_file})

# Analytics: the design events, as "<session> <time ms> <event id> <value>" records.
file(STRINGS ${analytics_file} analytics_lines)
set(designs "")
foreach(line IN LISTS analytics_lines)
    string(JSON category ERROR_VARIABLE no_category GET "${line}" event category)
    if(NOT category STREQUAL "design")
        continue()
    endif()
    string(JSON session GET "${line}" session_id)
    string(JSON time GET "${line}" time)
    string(JSON id GET "${line}" event event_id)
    string(JSON value ERROR_VARIABLE no_value GET "${line}" event value)
    if(no_value)
        set(value "-")
    endif()
    list(APPEND designs "${session}|${time}|${id}|${value}")
endforeach()

function(find_design out_time session id)
    foreach(record IN LISTS designs)
        string(REPLACE "|" ";" fields "${record}")
        list(GET fields 0 s)
        list(GET fields 1 t)
        list(GET fields 2 i)
        if(s STREQUAL session AND i STREQUAL id)
            set(${out_time} ${t} PARENT_SCOPE)
            return()
        endif()
    endforeach()
    message(FATAL_ERROR "${analytics_file}: no design event \"${id}\" in session ${session}")
endfunction()

set(launches "")
set(installs 0)
foreach(record IN LISTS designs)
    string(REPLACE "|" ";" fields "${record}")
    list(GET fields 2 id)
    if(id STREQUAL "AppLaunch")
        list(GET fields 0 session)
        list(GET fields 3 value)
        list(APPEND launches "${session}|${value}")
    elseif(id STREQUAL "FirstAppLaunch")
        math(EXPR installs "${installs} + 1")
    endif()
endforeach()
list(LENGTH launches launch_count)
if(NOT installs EQUAL 1 OR NOT launch_count EQUAL 2)
    message(FATAL_ERROR "${analytics_file}: ${installs} install and ${launch_count} session "
                        "reports, expected 1 and 2")
endif()
list(GET launches 0 first)
list(GET launches 1 second)
string(REPLACE "|" ";" first "${first}")
string(REPLACE "|" ";" second "${second}")
list(GET first 0 first_session)
list(GET first 1 first_value)
list(GET second 0 second_session)
list(GET second 1 second_value)
if(NOT first_value EQUAL 1 OR NOT second_value EQUAL 2 OR first_session STREQUAL second_session)
    message(FATAL_ERROR "${analytics_file}: session reports ${first_value} and ${second_value} "
                        "in sessions ${first_session} and ${second_session}")
endif()
message(STATUS "install report once; session reports 1 and 2 in two sessions")

find_design(launched ${first_session} "AppLaunch")
find_design(banner ${first_session} "AdsEstimation:Banner:Show")
math(EXPR banner_after "${banner} - ${launched}")
if(banner_after LESS 5000 OR banner_after GREATER 6000)
    message(FATAL_ERROR "banner asked for ${banner_after} ms after the launch, expected 5 to 6 s")
endif()
message(STATUS "banner asked for ${banner_after} ms after the launch")

find_design(shown ${first_session} "AdsEstimation:Interstitial:Show")
math(EXPR shown_after "${shown} - ${launched}")
if(shown_after LESS_EQUAL 30000)
    message(FATAL_ERROR "interstitial shown ${shown_after} ms after the launch, inside the pacing")
endif()
foreach(id "AdsEstimation:Interstitial:Placement:demo:Show"
           "AdsEstimation:Interstitial:Completed"
           "AdsEstimation:Interstitial:Placement:demo:Completed")
    find_design(at ${first_session} "${id}")
    if(at LESS shown)
        message(FATAL_ERROR "\"${id}\" came before the interstitial was shown")
    endif()
endforeach()
message(STATUS "interstitial shown ${shown_after} ms after the launch, with its estimation events")

# Attribution: event names, counted.
file(STRINGS ${attribution_file} attribution_lines)
foreach(name af_app_install2 af_app_session af_ads_watched af_ads_banner_watched)
    set(count_${name} 0)
endforeach()
foreach(line IN LISTS attribution_lines)
    string(JSON name GET "${line}" event name)
    if(DEFINED count_${name})
        math(EXPR count_${name} "${count_${name}} + 1")
    endif()
endforeach()
if(NOT count_af_app_install2 EQUAL 1 OR NOT count_af_app_session EQUAL 2 OR
   count_af_ads_watched LESS 1 OR count_af_ads_banner_watched LESS 1)
    message(FATAL_ERROR "${attribution_file}: ${count_af_app_install2} installs, "
                        "${count_af_app_session} sessions, ${count_af_ads_watched} interstitial "
                        "and ${count_af_ads_banner_watched} banner impressions; expected 1, 2, "
                        "at least 1 and at least 1")
endif()
message(STATUS "attribution: one install, two sessions, banner and interstitial impressions")

# No key of the configuration reaches either queue.
foreach(file ${analytics_file} ${attribution_file})
    file(READ ${file} text)
    if(text MATCHES "PLACEHOLDER_[A-Z]+_(AnalyticsGameKey|AnalyticsSecretKey|AttributionApiKey|AttributionToken)")
        message(FATAL_ERROR "${file} holds the configured key ${CMAKE_MATCH_0}")
    endif()
endforeach()
