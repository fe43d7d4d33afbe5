var searchData=
[
  ['setaddress_0',['SetAddress',['../classOrvane_1_1Motion_1_1System.html#acaf12ad2ae2490243623bd791dc5649a',1,'Orvane::Motion::System']]],
  ['setanalogvalue_1',['SetAnalogValue',['../classOrvane_1_1Motion_1_1IO.html#a9b3c16c1b079ff1a187ba510662df462',1,'Orvane::Motion::IO']]],
  ['setcwtorquelimit_2',['SetCWTorqueLimit',['../classOrvane_1_1Motion_1_1AxisComponents.html#a99cd4be78c6aea9ac617bf25c4919bb7',1,'Orvane::Motion::AxisComponents']]],
  ['setlocalnetid_3',['SetLocalNetId',['../AdsRoute_8h.html#a12ad3a3d3fafbffc6cd2550c49accf6d',1,'Orvane::Motion::Ads']]],
  ['setmaxspeed_4',['SetMaxSpeed',['../classOrvane_1_1Motion_1_1AxisComponents.html#aeddb07854e06fb0f37befd262d22b579',1,'Orvane::Motion::AxisComponents']]],
  ['setparameter_5',['SetParameter',['../classOrvane_1_1Motion_1_1AngleAdjustment.html#aec67e3c0634bfa8a3a739609f0806344',1,'Orvane::Motion::AngleAdjustment']]],
  ['setprofile_6',['SetProfile',['../classOrvane_1_1Motion_1_1Profile.html#a51b1463a923d66f21cdf96f924f00d2f',1,'Orvane::Motion::Profile']]],
  ['settimeouts_7',['SetTimeouts',['../AdsRoute_8h.html#aa81f789f20d21265abfb29e982455707',1,'Orvane::Motion::Ads']]],
  ['start_8',['Start',['../classOrvane_1_1Motion_1_1AngleAdjustment.html#a49f1d1ed410bd26ee2dd594416f1db92',1,'Orvane::Motion::AngleAdjustment::Start()'],['../classOrvane_1_1Motion_1_1Profile.html#ab4e2563a27550d3f5e83e1a40db448e9',1,'Orvane::Motion::Profile::Start()']]],
  ['stop_9',['Stop',['../classOrvane_1_1Motion_1_1AngleAdjustment.html#a2ca745ff3c51d34814ef5778b214b624',1,'Orvane::Motion::AngleAdjustment::Stop()'],['../classOrvane_1_1Motion_1_1AxisComponents.html#af6fc012f0c9cf2ab200ec58e666b06b1',1,'Orvane::Motion::AxisComponents::Stop()'],['../classOrvane_1_1Motion_1_1Profile.html#a246f6efd7dc25b48cd55097b1cb512e4',1,'Orvane::Motion::Profile::Stop()']]]
];
