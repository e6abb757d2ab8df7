-- wrk: POSTs the replay files listed in $BATTLES (a path a line) to /api/v1/runs, each thread its
-- own share of them so that no battle is sent twice, with the tokens of $TOKENS in turn.
local battles, tokens = {}, {}
local sent, made = 0, 0

function setup(thread)
  thread:set("id", made)
  made = made + 1
end

local function lines(path)
  local out = {}
  for line in io.lines(path) do table.insert(out, line) end
  return out
end

function init(args)
  local files = lines(os.getenv("BATTLES"))
  tokens = lines(os.getenv("TOKENS"))
  local count = tonumber(os.getenv("THREADS"))
  for i = id + 1, #files, count do
    local f = io.open(files[i], "rb")
    table.insert(battles, f:read("*a"))
    f:close()
  end
end

function request()
  sent = sent + 1
  local body = battles[(sent - 1) % #battles + 1]
  local token = tokens[(sent - 1) % #tokens + 1]
  return wrk.format("POST", "/api/v1/runs",
    {["Authorization"] = "Bearer " .. token, ["Content-Type"] = "application/octet-stream"}, body)
end
