#pragma once

#include "ReviewServer.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

/** A review service on a free loopback port over a fresh data folder, with a signed-in demo user. */
class ReviewServiceTest : public ::testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;

	/** Starts (or restarts) the server over the same data folder. */
	void StartServer(bool bSeed = true);

	/** Whether a fresh data folder also gets the demo's stored files (slower; only the tests that read them). */
	bool bSeedFiles = false;

	/** The deadline for a whole request head, for the next StartServer. */
	std::chrono::milliseconds HeadDeadline{10000};

	/** A client of the server. */
	httplib::Client Client() const;

	/** Headers of a signed-in request with the given session (the demo user's by default). */
	httplib::Headers Auth(const std::string& Session = {}) const;

	/** Sends a request and returns (status, parsed JSON body or null); status 0 when no reply came. */
	std::pair<int, nlohmann::json> Send(const std::string& Method, const std::string& Target,
	                                    const nlohmann::json& Body = nullptr,
	                                    const httplib::Headers& Headers = {}) const;

	/** Sends a signed-in request as the demo user. */
	std::pair<int, nlohmann::json> SendSignedIn(const std::string& Method, const std::string& Target,
	                                            const nlohmann::json& Body = nullptr) const;

	/** Every "id" of a list reply, following "next" with the given page size. */
	std::vector<std::string> ReadAllIds(const std::string& Endpoint, int Limit, int* OutPages = nullptr) const;

	std::filesystem::path DataFolder;
	std::unique_ptr<OstraReview::ReviewServer> Server;
	std::string SessionId;
};
