// One row of the career-complete table: a city of the route with its passengers and income.
#pragma once

#include <string>
#include <utility>

class CareerStatistics {
public:
    CareerStatistics(std::string station, std::string city, int passengers, int income)
        : destinationStation(std::move(station)),
          destinationCity(std::move(city)),
          totalPassenger(passengers),
          totalIncome(income) {}

    std::string destinationStation;
    std::string destinationCity;
    int totalPassenger;
    int totalIncome;
};
