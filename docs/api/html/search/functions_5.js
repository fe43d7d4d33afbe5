var searchData=
[
  ['removeroute_0',['RemoveRoute',['../AdsRoute_8h.html#a817bf81411f2c26c0f522451ec245f56',1,'Orvane::Motion::Ads']]],
  ['requestprofiledata_1',['RequestProfileData',['../classOrvane_1_1Motion_1_1AngleAdjustment.html#a2c7add7697f79c9d60182f9b1453886f',1,'Orvane::Motion::AngleAdjustment']]]
];
