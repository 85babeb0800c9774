// A calendar date and time of day, as the backend facade keeps the current date.
#pragma once

struct DateTime {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};
